#pragma once

#include <QEvent>
#include <QObject>

// Counts the paint events that reach the widgets it is installed on.
class PaintCounter : public QObject
{
public:
    int m_nPaints = 0;

    bool eventFilter(QObject*, QEvent* a_poEvent) override
    {
        if (a_poEvent->type() == QEvent::Paint)
            ++m_nPaints;
        return false;
    }
};
