#pragma once

#include <QByteArray>
#include <QString>

namespace kestrane {
namespace VornPrintJobInfo {

// Title of a print job from the bytes of its ".info" file: one ignored byte, a
// signed 32-bit little-endian length N, then N bytes of UTF-8 title that end at
// the first NUL. A file too short for its header or for the announced length, or
// a negative length, gives an empty title.
QString titleFromBytes(const QByteArray& a_oBytes);

// The same, read from the file; a file that cannot be read, is a link or is
// not a regular file (a FIFO, a device) gives an empty title, at once.
QString readTitle(const QString& a_sInfoPath);
// The same, read from an open regular file (from its start; the descriptor
// stays open).
QString readTitle(int a_nFd);

} // namespace VornPrintJobInfo
} // namespace kestrane
