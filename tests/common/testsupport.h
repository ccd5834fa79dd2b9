#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>

class QTranslator;
class QWidget;

namespace kestrane {
class VornController;
}

namespace vorntest {

class LocalService;

// How long a sign-in may take to reach a state: it derives keys from the
// password and makes several signed calls, which a loaded machine running the
// sanitizers slows many times over. Waits on the state end as soon as it is
// reached, so a generous bound costs nothing when things go well.
constexpr int kSignInMs = 180000;

// Sets the application identity that the program sets at start, so settings
// land where the program would put them (inside the test's own HOME), and
// lets print controllers read their job without the print back end's pause.
void setProgramIdentity();

// Installs a_oTranslator with the program's translation into a_sLanguage
// ("en", "es", as the build makes it beside the program); an empty language
// installs nothing (the program's own French). False when the translation
// cannot be loaded. Destroying the translator takes it out again.
bool installProgramTranslation(QTranslator& a_oTranslator, const QString& a_sLanguage);

// Empties the program's settings: their file goes, and the program makes it
// again, for the user alone, at its next write. The tests write and read the
// settings through the program's own reader and writer, never through an
// object of their own, which would make the file with the process's umask.
void clearSettings();

// Returns once every event posted before the call has been handled (a
// zero-delay timer that a screen started, a call that a task queued for a
// dialog), whatever time that takes: what they do is done, and what they
// would have done and did not will not come from them. False when that took
// more than a_nTimeoutMs.
bool handlePostedEvents(int a_nTimeoutMs = 120000);

// Waits until a_pWidget's window is the one the keyboard goes to; false after
// a_nTimeoutMs. QTest::qWaitForWindowActive says a dialog is active as soon
// as the window it stands over is, before its own activation has come, while
// that window still has the focus.
bool waitForKeyboard(QWidget* a_pWidget, int a_nTimeoutMs = 5000);

// Writes a file whole; false when it could not be written.
bool writeFile(const QString& a_sPath, const QByteArray& a_oContent);
QByteArray readFile(const QString& a_sPath);

// When the process a_nPid started, as the kernel tells it (clock ticks after
// the machine started, field 22 of /proc/<pid>/stat); -1 when it cannot be read.
qint64 startTimeOf(qint64 a_nPid);

// The body of a plain GET, without proxy; empty on failure or after 20 s.
QByteArray httpGet(const QString& a_sUrl);

// Runs this test program again as "<program> --child <name>" in a world of its
// own (tests/testenv.sh), with or without a reachable Secret Service; the
// child's exit code, or -1 when it did not end within two minutes.
int runChildScenario(const QString& a_sName, bool a_bWithKeyring);

// The local account the tests act as when they need another user than the
// one running them (nobody's); only the superuser can switch to it.
constexpr unsigned kOtherUser = 65534;

// Puts at a_sPath, where the program reads a file of its own (a lock, what
// names a declaration in flight), what it must not take for one, of the kind
// a_sKind: "fifo" a FIFO, "folder" a folder, "link" a link to a file of
// a_oBytes in the folder a_sElsewhere, "theirs" a file of a_oBytes given to
// the other account (kOtherUser: the superuser alone can); any other kind a
// file of a_oBytes. False when it could not be made.
bool plantInPlaceOfAFile(const QString& a_sPath, const QString& a_sKind, const QByteArray& a_oBytes,
                         const QString& a_sElsewhere = QString());

// Empty when another user can pass through the folder a_sPath (it and every
// folder above it let others pass); otherwise why not, for QSKIP: the tests
// that act as another user work in the temporary folder, which may lie in a
// folder of the caller's alone.
QString closedToOthers(const QString& a_sPath);

// Runs a_fStep in a child process of the superuser's that became the other
// user (without exec: the step runs the code of this program as it stands,
// wherever its build lies) and returns what it gave back; empty when the
// child could not become that user. The step must not need another thread:
// only the forking one goes on in the child.
QByteArray asOtherUser(const std::function<QByteArray()>& a_fStep);

// Stores, with secret-tool, the program's settings-key item holding this text
// in place of a key; false when secret-tool failed.
bool storeUnusableKeyringItem(const QByteArray& a_oText);

// The start of a test of the program against the local service: the program's
// identity, no pause at the start of a print job, the service started and the
// settings pointed at it, and an account of a_sPassword for each login; false
// when the service did not start or refused an account.
bool startService(LocalService& a_oService, const QStringList& a_lLogins = {}, const QString& a_sPassword = {});

// Loads into the controller's settings store the configuration that the
// service pushes at sign-in, given as the members of its "configuration"
// object (such as "Options":{...},"Watermark":{...}); false, with a warning,
// when that does not make JSON.
bool loadServiceConfiguration(kestrane::VornController& a_oController, const QByteArray& a_oGroups);

// Receives the addresses the program hands to the desktop, once installed with
// QDesktopServices::setUrlHandler(scheme, &catcher, "open").
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> m_oUrls;

public Q_SLOTS:
    void open(const QUrl& a_oUrl) { m_oUrls << a_oUrl; }
};

// Answers the notices the program shows (KSMessageBox), keeping their texts.
class NoticeReader : public QObject
{
public:
    QStringList m_lShown;

    NoticeReader();

private:
    QTimer m_oTimer;
};

} // namespace vorntest
