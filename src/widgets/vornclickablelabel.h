#pragma once

#include <QLabel>

// A label that reports a press of any mouse button.
class VornClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit VornClickableLabel(QWidget* a_poParent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* a_poEvent) override;
};
