#pragma once

#include <QByteArray>
#include <QWidget>

#include <memory>

class QListView;

namespace Ui {
class proxyScreen;
}

namespace kestrane {

class VornController;
class VornPrinterConfiguration;

// How the program reaches the service: no proxy, a configuration script, the
// system's detection, or a manual HTTP or SOCKS proxy with optional
// credentials, and the service address itself. The screen only writes the
// settings; every request reads them again before it is sent. Saving is said
// to a screen reader; POURSUIVRE, and Escape, ask before they drop what was
// changed and not saved. The modes are one group whose arrows go through all
// four in order (KSTabStop::radioGroup).
class VornPrinterProxy : public QWidget
{
    Q_OBJECT

public:
    VornPrinterProxy(VornController* a_pController, VornPrinterConfiguration& a_oConfiguration,
                     QWidget* a_pParent = nullptr);
    ~VornPrinterProxy() override;

    // An https address, or an http one whose host is this computer.
    static bool isAcceptedServerUrl(const QString& a_sUrl);

Q_SIGNALS:
    void closeProxyScreenSig();

public Q_SLOTS:
    void setWidgetEnabled();
    void browsePAC();
    void validateSettings();
    void closeProxyScreen();
    void dataChanged();

protected:
    bool eventFilter(QObject* a_pObject, QEvent* a_pEvent) override;

private:
    void fillCredentials(const QString& a_sLoginKey, const QString& a_sPasswordKey);
    // What the controls show, as a digest: equal to m_oSaved while nothing
    // shown differs from what the settings hold.
    QByteArray shownSettings() const;

    std::unique_ptr<Ui::proxyScreen> m_pUi;
    VornPrinterConfiguration& m_oConfiguration;
    QListView* m_pListView = nullptr;
    // shownSettings() as the screen was filled, or last saved.
    QByteArray m_oSaved;
};

} // namespace kestrane
