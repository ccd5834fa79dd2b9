#include "ksoutsidetext.h"

#include <QDir>
#include <QStringList>
#include <QVector>

namespace kestrane {
namespace KSOutsideText {

namespace {

constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopIsolate = 0x2069;
constexpr char16_t kPopEmbedding = 0x202C;
constexpr char16_t kZeroWidthSpace = 0x200B;
const QChar kEllipsis(0x2026);
// Characters in a row without a place to break before one is made: a run
// that long still fits a notice's width.
constexpr int kLongestRun = 60;

bool opensEmbedding(char16_t a_cChar)
{
    // LRE, RLE, LRO, RLO.
    return a_cChar == 0x202A || a_cChar == 0x202B || a_cChar == 0x202D || a_cChar == 0x202E;
}

bool opensIsolate(char16_t a_cChar)
{
    // LRI, RLI, FSI.
    return a_cChar >= 0x2066 && a_cChar <= 0x2068;
}

// Whether a cut may fall before a_nAt: not inside a surrogate pair, nor
// between a character and the marks that go with it.
bool cutsBefore(const QString& a_sText, int a_nAt)
{
    if (a_nAt <= 0 || a_nAt >= a_sText.size())
        return true;
    const QChar cChar = a_sText.at(a_nAt);
    return !cChar.isLowSurrogate() && !cChar.isMark();
}

int cutAtOrBefore(const QString& a_sText, int a_nAt)
{
    while (a_nAt > 0 && !cutsBefore(a_sText, a_nAt))
        --a_nAt;
    return a_nAt;
}

int cutAtOrAfter(const QString& a_sText, int a_nAt)
{
    while (a_nAt < a_sText.size() && !cutsBefore(a_sText, a_nAt))
        ++a_nAt;
    return a_nAt;
}

// At most a_nLongest characters of the text, the ellipsis included: its
// start, or its start and its end.
QString shortened(const QString& a_sText, int a_nLongest, bool a_bKeepEnd)
{
    if (a_sText.size() <= a_nLongest)
        return a_sText;
    const int nRoom = qMax(1, a_nLongest - 1);
    if (!a_bKeepEnd)
        return a_sText.left(cutAtOrBefore(a_sText, nRoom)) + kEllipsis;
    const int nHead = cutAtOrBefore(a_sText, nRoom / 3);
    const int nTail = cutAtOrAfter(a_sText, a_sText.size() - (nRoom - nRoom / 3));
    return a_sText.left(nHead) + kEllipsis + a_sText.mid(nTail);
}

// Control characters, line and paragraph separators become spaces; the
// directional controls that are not paired inside the text go.
QString cleaned(const QString& a_sText)
{
    QString sText;
    sText.reserve(a_sText.size());
    // The openers still open: their place in sText, and whether each opens
    // an isolate.
    QVector<QPair<int, bool>> lOpen;
    QVector<int> lDropped;
    for (const QChar cChar : a_sText) {
        const char16_t cCode = cChar.unicode();
        if (cChar.category() == QChar::Other_Control || cChar.category() == QChar::Separator_Line
            || cChar.category() == QChar::Separator_Paragraph) {
            sText += QLatin1Char(' ');
        } else if (opensEmbedding(cCode) || opensIsolate(cCode)) {
            lOpen.append({sText.size(), opensIsolate(cCode)});
            sText += cChar;
        } else if (cCode == kPopEmbedding) {
            // Closes the embedding opened last, unless an isolate was opened
            // after it.
            if (!lOpen.isEmpty() && !lOpen.last().second) {
                lOpen.removeLast();
                sText += cChar;
            }
        } else if (cCode == kPopIsolate) {
            // Closes the isolate opened last, and the embeddings opened in it.
            int nIsolate = lOpen.size() - 1;
            while (nIsolate >= 0 && !lOpen.at(nIsolate).second)
                --nIsolate;
            if (nIsolate >= 0) {
                lOpen.resize(nIsolate);
                sText += cChar;
            }
        } else {
            sText += cChar;
        }
    }
    for (int nOpen = lOpen.size() - 1; nOpen >= 0; --nOpen)
        sText.remove(lOpen.at(nOpen).first, 1);
    return sText;
}

// A place to break in every run of kLongestRun characters without a space
// or a slash.
QString breakable(const QString& a_sText)
{
    QString sText;
    sText.reserve(a_sText.size() + a_sText.size() / kLongestRun);
    int nRun = 0;
    for (int nAt = 0; nAt < a_sText.size(); ++nAt) {
        const QChar cChar = a_sText.at(nAt);
        if (nRun >= kLongestRun && cutsBefore(a_sText, nAt)) {
            sText += QChar(kZeroWidthSpace);
            nRun = 0;
        }
        sText += cChar;
        nRun = cChar.isSpace() || cChar == QLatin1Char('/') || cChar.unicode() == kZeroWidthSpace ? 0 : nRun + 1;
    }
    return sText;
}

QString isolate(const QString& a_sText, int a_nLongest, bool a_bKeepEnd)
{
    return QChar(kFirstStrongIsolate) + breakable(cleaned(shortened(a_sText, a_nLongest, a_bKeepEnd)))
           + QChar(kPopIsolate);
}

} // namespace

QString isolated(const QString& a_sText, int a_nLongest)
{
    return isolate(a_sText, a_nLongest, false);
}

QString isolatedPath(const QString& a_sPath, int a_nLongest)
{
    return isolate(QDir::toNativeSeparators(a_sPath), a_nLongest, true);
}

QString isolatedList(const QStringList& a_lItems, int a_nMost, bool a_bPaths)
{
    QStringList lShown;
    for (const QString& sItem : a_lItems.mid(0, a_nMost))
        lShown << (a_bPaths ? isolatedPath(sItem) : isolated(sItem));
    if (a_lItems.size() > a_nMost)
        lShown << kEllipsis;
    return lShown.join(QLatin1Char('\n'));
}

QString isolatedLines(const QString& a_sText)
{
    QString sText = a_sText;
    sText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lLines = shortened(sText, kLongestMessage, false).split(QLatin1Char('\n'));
    QStringList lShown;
    for (const QString& sLine : lLines) {
        if (lShown.size() == kMessageLines) {
            lShown.append(kEllipsis);
            break;
        }
        lShown.append(sLine.trimmed().isEmpty() ? QString() : isolated(sLine, kLongestMessage));
    }
    return lShown.join(QLatin1Char('\n'));
}

} // namespace KSOutsideText
} // namespace kestrane
