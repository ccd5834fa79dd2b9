#pragma once

#include <QString>
#include <QStringList>

namespace kestrane {

// Text that comes from outside the program (a document's title, a file's
// name or path, an address, an account's name, a message of the service) set
// into one of the program's own sentences for a notice or a question. Such
// text may hold anything: directional controls that would reorder the rest
// of the sentence (a title that ends in an unclosed right-to-left override
// shows a process id backwards), line breaks, a megabyte of characters
// without a space. What each function gives back:
// - is one bidirectional isolate (U+2068 ... U+2069), so that its direction
//   stays inside it, with the directional controls that are not paired
//   inside it dropped (an unpaired one could end the isolate early or keep
//   it open);
// - holds no control character (each shows as a space);
// - is cut to a bound in characters, with an ellipsis where the cut is;
// - can be wrapped: a long run without a space gets places to break
//   (zero-width spaces).
namespace KSOutsideText {

// A title, a name, an address.
constexpr int kLongest = 160;
// A path: cut in its middle, so that its end, the file's name, shows.
constexpr int kLongestPath = 240;
// A message of the service, whole lines of it.
constexpr int kLongestMessage = 800;
constexpr int kMessageLines = 12;

// One line of outside text, isolated.
QString isolated(const QString& a_sText, int a_nLongest = kLongest);

// A path (shown with the system's separators), isolated.
QString isolatedPath(const QString& a_sPath, int a_nLongest = kLongestPath);

// Items one a line, each isolated (as a path with a_bPaths): at most a_nMost
// of them, then a line with an ellipsis when there are more.
QString isolatedList(const QStringList& a_lItems, int a_nMost, bool a_bPaths = false);

// A text of several lines (a message of the service): each line isolated on
// its own, as a line break ends any direction, at most kMessageLines lines and
// kLongestMessage characters in all.
QString isolatedLines(const QString& a_sText);

} // namespace KSOutsideText
} // namespace kestrane
