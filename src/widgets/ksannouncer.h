#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kestrane {

// What the program says to a screen reader on its own: the result of an
// action, a message shown in a band, a stage of the sending. Qt 5's Linux
// bridge sends nothing for Qt's own alert event, so each text is an invisible
// notification (an alert for what went wrong) of the window, shown: readers
// speak a notification or an alert as it appears. The bridge tells a reader
// only that the object appeared, and the reader asks for its name when it
// comes to it, later when the program was busy: so each text has an object
// of its own, whose name is that text and whose role is the one it was made
// with. The last one stays in the tree while what it speaks for shows, so a
// reader who looks for it finds what was said; the ones before, and the last
// once what it speaks for hides, leave the tree and stay a while, out of
// it, still answering.
class KSAnnouncer
{
public:
    enum class Urgency
    {
        Polite, // a result or a step: a notification
        Assertive, // what went wrong: an alert
    };

    // Says a_sText (plain text) to a reader, from a_pNear: the text is of the
    // part of the screen that a_pNear is (the screen that says it, the banner
    // of an error), and stays in the tree only while a_pNear shows. It goes
    // as a_pNear hides or goes (the screen changes, the error's banner
    // closes as the user tries again), as the next text is said, and with
    // its window. Nothing is said from a hidden a_pNear. Interface thread
    // only.
    // Most readers stop speaking when the focus moves: a text is said once
    // the program is back in its event loop, after whatever moves the focus
    // in the same turn of it (the control acted on disabled, a field that
    // takes the focus back, a dialog that closes and gives the keyboard back
    // to the window under it), so that a reader hears where the focus
    // landed, then the text, whole. The text is the one given now; it is
    // dropped if a_pNear hides or goes first.
    static void announce(QWidget* a_pNear, const QString& a_sText, Urgency a_eUrgency = Urgency::Polite);

    // The same, politely, for a part of the screen that shows in a window of
    // its own over a_pNear's (the list of suggestions that opens under a
    // field): the text is dropped if a_pShown hides first (closed by a key
    // that came with the one that opened it), and leaves the tree as it
    // hides.
    static void announceWhileShown(QWidget* a_pNear, QWidget* a_pShown, const QString& a_sText);

    // The same for texts that follow one another faster than a reader can
    // take them (the stages of a sending, then its outcome): each stays the
    // window's last text said in turn for a moment (turnInterval) before
    // the next is said; the texts said in turn meanwhile wait, and are said
    // together, in order, once it is over. A text that waits is dropped if
    // a_pNear hides or goes first. A text said with announce() (what the
    // user's own action brought) waits for no turn.
    static void announceInTurn(QWidget* a_pNear, const QString& a_sText, Urgency a_eUrgency = Urgency::Polite);

    // A focus move of the program's own that comes on its own time (a page
    // shown at the end of a sending hands the focus to its button), which
    // would cut the text said in turn that a reader is saying: a_fMove runs
    // once that text's moment is over, before the texts that wait are said,
    // or at once when no text of a_pNear's window has its moment. Dropped if
    // a_pNear goes first.
    static void moveFocusInTurn(QWidget* a_pNear, const std::function<void()>& a_fMove);

    // How long a text said in turn stays the last before the next is said, in
    // milliseconds.
    static int turnInterval();
    // Tests pin the moment; a negative value brings back the usual one.
    static void setTurnInterval(int a_nMsecs);

    // The object name of the announcing children of each window.
    static const char* const kObjectName;
};

} // namespace kestrane
