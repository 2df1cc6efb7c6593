// Files that take their new texts together (a result file and its frequency file): all new or
// all old, whatever fails on the way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

// A new text for the file at Path.
struct TNewFile {
    std::string Path;
    std::string_view Content;
};

// New files that replace old ones together: each text is written under a temporary name beside
// its file (links followed), and only when all are complete do they take their names, one
// rename each, in the order given, while other writers of the same folders wait (an advisory
// lock on each folder). Until the last rename has succeeded the old texts are kept under
// temporary names; when a rename fails the files before it get their old texts back, so a
// reader finds all new files or all old ones. With flush the texts reach the disk before they
// replace the old files. Throws FileError naming the file that could not be written and saying
// what is on disk: which files were left as they were, and an old text that could not be put
// back and where it is kept.
void ReplaceFilesTogether(const std::vector<TNewFile>& files, bool flush);

}  // namespace kestramo
