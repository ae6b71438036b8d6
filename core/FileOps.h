#pragma once
// Small path helpers of the main form, with "/" as the separator.

#include <QString>

// True when path names an existing regular file whose name does not begin
// with "." (hidden). Folders and missing paths give false.
bool FileExists(const QString& path);

// path with "/" appended when its last character is not "/".
QString RPP(const QString& path);

// The part of path after its last "/"; the whole path when it holds none.
QString GetFileName(const QString& path);

// True when the program runs hosted in a development environment; this
// build is never hosted.
inline bool isIDEmode() { return false; }
