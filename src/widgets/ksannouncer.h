#pragma once

#include <QString>

class QWidget;

namespace kestrane {

// What the program says to a screen reader on its own: the result of an
// action, a message shown in a band, a stage of the sending. Qt 5's Linux
// bridge sends no event of its own for that, so each window holds an
// invisible notification (an alert for what went wrong) that is shown again
// with the text to say: readers speak a notification or an alert as it
// appears. The object stays in the tree with the last text until the next
// one, so a reader who looks for it finds what was said.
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

    // The object name of the announcing child of each window.
    static const char* const kObjectName;
};

} // namespace kestrane
