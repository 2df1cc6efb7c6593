"""Files written from Python are the bytes kestramo-cli writes: input files, result and
frequency files."""

import re

import pytest

import kestramo
from conftest import EXAMPLES, EXAMPLE_NAMES, cli


@pytest.mark.parametrize("name", EXAMPLE_NAMES)
def test_result_files_are_the_clis(tmp_path, name):
    cli_dir, py_dir = tmp_path / "cli", tmp_path / "py"
    assert cli("run", "--out-dir", cli_dir, EXAMPLES / name).returncode == 0
    stem = name[:-4]
    expected = {ext: (cli_dir / f"{stem}.{ext}").read_bytes() for ext in ("res", "frq")}
    # The banner names the result file where it is written: the same folder for both.
    for ext in expected:
        (cli_dir / f"{stem}.{ext}").unlink()
    kestramo.run(EXAMPLES / name).write(cli_dir / f"{stem}.res", cli_dir / f"{stem}.frq")
    for ext, content in expected.items():
        assert (cli_dir / f"{stem}.{ext}").read_bytes() == content
    # Beside the input file, as kestramo-cli run writes them without --out-dir.
    py_dir.mkdir()
    s = kestramo.Scenario.read(EXAMPLES / name)
    s.write(py_dir / name)
    assert cli("run", py_dir / name).returncode == 0
    beside = {ext: (py_dir / f"{stem}.{ext}").read_bytes() for ext in ("res", "frq")}
    kestramo.run(s).write(py_dir / f"{stem}.res")
    assert {ext: (py_dir / f"{stem}.{ext}").read_bytes() for ext in ("res", "frq")} == beside


@pytest.mark.parametrize("name", EXAMPLE_NAMES)
def test_input_files_are_the_desktops(tmp_path, name):
    assert cli("normalize", EXAMPLES / name, tmp_path / "cli.inp").returncode == 0
    s = kestramo.Scenario.read(EXAMPLES / name)
    s.write(tmp_path / "py.inp")
    assert s.path == str(tmp_path / "py.inp")
    assert (tmp_path / "py.inp").read_bytes() == (tmp_path / "cli.inp").read_bytes()
    assert kestramo.Scenario.read(tmp_path / "py.inp") == s


def test_a_changed_scenario_is_written_and_run_as_the_cli_does(tmp_path):
    s = kestramo.Scenario.read(EXAMPLES / "page-defaults.inp")
    s.Lc = 0.1
    s.Title2 = "Lower canal losses"
    s.write(tmp_path / "study.inp")
    assert cli("run", tmp_path / "study.inp").returncode == 0
    expected = (tmp_path / "study.res").read_bytes()
    (tmp_path / "study.res").unlink()
    kestramo.run(s).write(tmp_path / "study.res")
    assert (tmp_path / "study.res").read_bytes() == expected


def test_write_warns_of_each_value_the_file_rounds(tmp_path):
    # The scenario keeps what is assigned to it; the file holds its columns' decimals, and
    # reading it back gives those.
    s = kestramo.Scenario(Flr=0.6312, Pp=0.25)
    with pytest.warns(kestramo.InputWarning) as caught:
        s.write(tmp_path / "fine.inp")
    assert [str(w.message) for w in caught] == [
        f"{tmp_path / 'fine.inp'}: Flr = 0.6312 is written as 0.63, as the input file's column holds it"]
    assert s.Flr == 0.6312
    assert kestramo.Scenario.read(tmp_path / "fine.inp").Flr == 0.63
    # A sweep runs each variant as its input file holds it, and says so once per value.
    with pytest.warns(kestramo.InputWarning) as caught:
        table = kestramo.sweep(EXAMPLES / "page-defaults.inp", {"Flr": [0.6312, 0.63]})
    assert [str(w.message) for w in caught] == [
        f"{EXAMPLES / 'page-defaults.inp'}: Flr = 0.6312 is run as the input file holds it: 0.63"]
    assert table.iloc[0, 4:].tolist() == table.iloc[1, 4:].tolist()


@pytest.mark.parametrize("title", [
    b"Tab\there, bell\x07, escape\x1b[31m",
    b"Latin-1 \xe9t\xe9 and a lone \xff",
    b"Cut UTF-8 \xe2\x82 and a surrogate \xed\xa0\x80",
    b"Old five- and six-byte leads \xf9\x88\x80\x80 \xfb\xbf\xbf\xbf \xfc\x80\x80\x80\x80\x80",
    b"<study> & \"quotes\" \xc3\xa9t\xc3\xa9",
])
def test_the_response_plot_is_well_formed_whatever_the_title(tmp_path, title):
    import xml.etree.ElementTree as ElementTree
    text = (EXAMPLES / "page-defaults.inp").read_bytes()
    (tmp_path / "b.inp").write_bytes(title + text[text.index(b"\r\n"):])
    r = cli("sweep", tmp_path / "b.inp", "--vary", "Pp=0.5,0.6", "--plot", "CrA", "-o", tmp_path / "r.svg",
            "-o", tmp_path / "s.csv")
    assert r.returncode == 0, r.stderr
    root = ElementTree.parse(tmp_path / "r.svg").getroot()
    texts = [t.text for t in root.iter("{http://www.w3.org/2000/svg}text")]
    # What is not a character XML allows shows as U+FFFD (one or more for a broken sequence).
    shown = "".join("\ufffd" if ord(c) < 32 or c == "\x7f" else c for c in title.decode("utf-8", errors="replace"))
    assert re.sub("\ufffd+", "\ufffd", shown) in [re.sub("\ufffd+", "\ufffd", t or "") for t in texts]
