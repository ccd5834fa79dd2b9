#pragma once

#include <QString>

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
// with. The last one stays in the tree, so a reader who looks for it finds
// what was said; the ones before stay hidden a while, still answering.
class KSAnnouncer
{
public:
    enum class Urgency
    {
        Polite, // a result or a step: a notification
        Assertive, // what went wrong: an alert
    };

    // Says a_sText (plain text) to a reader, from the window of a_pNear; does
    // nothing while that window is hidden. Interface thread only.
    static void announce(QWidget* a_pNear, const QString& a_sText, Urgency a_eUrgency = Urgency::Polite);

    // The object name of the announcing children of each window.
    static const char* const kObjectName;
};

} // namespace kestrane
