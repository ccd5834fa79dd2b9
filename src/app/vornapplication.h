#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace kestrane {

class KSMessageBox;
class VornManagerController;

// While it lives, the user is told of a choice that the settings file did not
// take: a notice over the program's window, shown on the main thread whatever
// thread wrote, and one at a time.
class VornUnsavedNotice : public QObject
{
public:
    VornUnsavedNotice();
    ~VornUnsavedNotice() override;

private:
    void show(const QString& a_sNotice);

    QPointer<KSMessageBox> m_pShown;
};

// The whole life of the process: identity, language, thread pool, fonts, the
// settings defaults, then the mode that the command line chooses. Returns the
// exit code.
int runVornApplication(int argc, char** argv);

// What follows once the application object, its language and fonts are set:
// the settings file's check (a file or folder that cannot be trusted is named
// in a notice and ends the run with 1, nothing read from it), the settings
// defaults, then the mode that the arguments (index 0 is the program) choose.
int runVornMode(const QStringList& a_oArguments);

// The MANAGE mode with its controller, to its exit code: a container that
// cannot be used ends it at once with 1, once the user was told why.
int runManage(VornManagerController& a_oController);

// Registers the embedded fonts (the Open Sans faces and the icon font).
void registerVornFonts();

} // namespace kestrane
