#pragma once

#include "vornsafefolder.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QSettings;

namespace kestrane {

// The settings file (QSettings' INI file of the program) holds enciphered
// values, the server address and the user's choices: only its owner reads it,
// and only its owner can change it or the folder it lies in.
namespace VornSettingsFile {

// Opens the folder of the file from the root one level at a time, making the
// missing ones for the user alone (0700, whatever the umask) and narrowing
// the program's own folder (the maker's) to the user alone when others may
// enter it; then creates the file with mode 600 when it does not exist yet, or
// narrows an existing one to that mode. The folder's descriptor is kept for
// the run: every later read and write of the settings reaches the file
// through it, whatever becomes of the path above. False, with *a_pRefused (if
// given) naming the file or folder and why, when the settings must not be
// read or written: the file is another user's, others may write into it by
// its mode or its access list (its own group may: it is the user's, and
// narrowed, when the user alone belongs to that group; the entries of its
// access list that let others read it are removed as it is narrowed), it is
// not a regular file or is a link, QSettings' lock beside it is not a
// regular file of the user's, the program's folder is another user's or a
// link, a folder above it is one that another user could change
// (VornSafeFolder::openPath), or /proc, through which the folder is reached,
// is missing (Fault::NoProc); nothing is kept then. The start-up calls it
// once, before anything reads the settings.
bool keepPrivate(VornSafeFolder::Finding* a_pRefused = nullptr);

// Why a choice was not saved: the settings stayed locked by another process
// for the few seconds a write may wait, the file (or its lock) is no longer
// one to trust, or it could not be written.
enum class Unsaved { Busy, Unsafe, NotWritten };
// What kept a choice from being saved: why, the fault of the file (or of its
// lock) for Unsafe, and the settings file.
struct UnsavedFinding
{
    Unsaved why = Unsaved::NotWritten;
    VornSafeFolder::Fault fault = VornSafeFolder::Fault::None;
    QString file;
};
// Who tells the user that a choice was not saved, and why: called on the
// thread of the write that missed, once until a later write lands (the calls
// are made under a lock: it must only hand what was found on). An empty
// function tells nobody.
void whenUnsaved(const std::function<void(const UnsavedFinding&)>& a_fTell);

} // namespace VornSettingsFile

// The user's settings, as their one file holds them (no other file is read,
// the organisation's or the system's): every read and write of the program
// goes through here, on the file in the folder that keepPrivate checked and
// kept. Before the start-up's check (a test, a helper run) the first use
// makes it. When the settings cannot be used, nothing is read (every key is
// missing) and nothing is written. A choice that the file did not take holds
// for the rest of the run, over what the file says, and the user is told.
class VornSettings
{
public:
    VornSettings();
    ~VornSettings();
    VornSettings(const VornSettings&) = delete;
    VornSettings& operator=(const VornSettings&) = delete;

    bool contains(const QString& a_sKey) const;
    QVariant value(const QString& a_sKey, const QVariant& a_oDefault = QVariant()) const;

    // Written to the file at once, once the file is found still the user's
    // alone (made for the user alone when it has gone), the whole write
    // waiting a few seconds at most for another run's, into the file as it
    // stands then (read again under the folder's lock, whatever this object
    // read before); false when nothing was written (the choice then holds
    // for the run). This object then shows the file as the write left it.
    bool setValue(const QString& a_sKey, const QVariant& a_oValue);
    bool remove(const QString& a_sKey);

private:
    // Sets the key to *a_pValue (removes it when null) in the file at once.
    bool write(const QString& a_sKey, const QVariant* a_pValue);

    std::unique_ptr<QSettings> m_pSettings;
};

} // namespace kestrane
