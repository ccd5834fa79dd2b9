#pragma once

#include <QIcon>
#include <QPushButton>

namespace kestrane {

// A push button whose icon changes while the mouse is over it and which reports
// the mouse entering and leaving. The icon follows the text.
class KSPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit KSPushButton(QWidget* a_poParent = nullptr);

    // Stores both icons; the current icon stays what the owner set.
    void setIcons(const QIcon& a_oNormal, const QIcon& a_oHover);

signals:
    void enterButton(KSPushButton* a_poButton);
    void leaveButton();

protected:
    void enterEvent(QEvent* a_poEvent) override;
    void leaveEvent(QEvent* a_poEvent) override;

private:
    QIcon m_oNormalIcon;
    QIcon m_oHoverIcon;
};

} // namespace kestrane
