#pragma once

class QLabel;
class QProgressBar;
class QString;
class QWidget;

namespace kestrane {

// What the sending steps (print and transfer) show of the work under way:
// the stage's name over the bar, the bar, and the list of the stages so far
// below it. Each stage measures its own progress from 0 to 1 (encrypting,
// then sending), so the bar starts again from nothing only where a new stage
// is named over it; within a stage it never goes back (values that come late
// or restart, such as the finalisation's first steps after the encryption or
// a chunk sent again, leave it where it is). A screen reader finds the bar
// named after its stage, its value in percent, and hears each stage as it
// starts, said from the screen (a_pScreen) in turn with the sending's
// outcome: stages that come in a burst are said together.
class VornSendingProgress
{
public:
    VornSendingProgress(QWidget* a_pScreen, QLabel* a_pStage, QProgressBar* a_pBar, QLabel* a_pStages);

    // A new stage: named over the bar and added to the list.
    void step(const QString& a_sStep);
    // From 0 to 1 within the stage; -1 while no value is known (the bar
    // shows activity).
    void progress(float a_fShare);

private:
    QWidget* m_pScreen;
    QLabel* m_pStage;
    QProgressBar* m_pBar;
    QLabel* m_pStages;
    bool m_bNewStage = true;
    int m_nShown = 0;
};

} // namespace kestrane
