"""The progress of a long call (sweep, run_many): a tqdm bar when tqdm is installed, a counter on
standard error otherwise, or the caller's own function of (done, total)."""

import sys
import time

# A counter on a terminal is rewritten at most this often (seconds).
_COUNTER_INTERVAL = 0.2


class _Counter:
    def __init__(self, total, unit):
        self._total, self._unit, self._shown, self._done = total, unit, 0.0, 0

    def __call__(self, done):
        self._done = done
        now = time.monotonic()
        if done < self._total and now - self._shown < _COUNTER_INTERVAL:
            return
        self._shown = now
        sys.stderr.write(f"\r{done}/{self._total} {self._unit}")
        sys.stderr.flush()

    def complete(self):
        self._total = self._done
        self(self._done)

    def close(self):
        sys.stderr.write("\n")
        sys.stderr.flush()


class _Bar:
    def __init__(self, bar):
        self._bar = bar

    def __call__(self, done):
        self._bar.update(done - self._bar.n)

    def complete(self):
        self._bar.total = self._bar.n
        self._bar.refresh()

    def close(self):
        self._bar.close()


class _Callback:
    def __init__(self, function, total):
        self._function, self._total = function, total

    def __call__(self, done):
        self._function(done, self._total)

    def complete(self):
        pass

    def close(self):
        pass


def reporter(progress, total, unit):
    """What progress asks for, as a function of the number done with a close(), and a
    complete() for a call whose total was the most it could take and that ended before (a bar
    or a counter then ends full at the count done); None for no progress. progress: None or
    False (none), True (tqdm, or a counter on standard error), or a function called with
    (done, total)."""
    if progress is None or progress is False:
        return None
    if progress is True:
        try:
            from tqdm import tqdm
        except ImportError:
            return _Counter(total, unit)
        return _Bar(tqdm(total=total, unit=unit[:-1] if unit.endswith("s") else unit))
    if callable(progress):
        return _Callback(progress, total)
    raise TypeError(f"progress is True, False, None or a function of (done, total), not {type(progress).__name__}")
