// The editor's side of the directory and of the completion: the requests,
// the suggestion model and the directory dialog.
#include "vornenlistment.h"

#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>

namespace kestrane {

void VornEnlistment::setUpCompleter()
{
    m_pCompleter = new QCompleter(this);
    m_pCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    m_pCompleter->setFilterMode(Qt::MatchContains);
    m_pCompleter->setCompletionMode(QCompleter::PopupCompletion);
    m_pCompleter->setModel(new QStringListModel(m_pCompleter));
    connect(m_pCompleter, SIGNAL(activated(QModelIndex)), this, SLOT(completeContact(QModelIndex)));
    widget<QLineEdit>(ContactEdit)->setCompleter(m_pCompleter);
}

void VornEnlistment::setSuggestions(const QStringList& a_lSuggestions)
{
    if (auto* pModel = qobject_cast<QStringListModel*>(m_pCompleter->model()))
        pModel->setStringList(a_lSuggestions);
}

void VornEnlistment::startDirectoriesRequest()
{
    QMetaObject::invokeMethod(this, "directoryLoaded", Qt::QueuedConnection, Q_ARG(bool, false));
}

void VornEnlistment::startCompletionRequest(const QString&) {}

QString VornEnlistment::groupLabel(const VornDirectoryGroup*)
{
    return QString();
}

int VornEnlistment::groupValue(const VornDirectoryGroup*)
{
    return -1;
}

void VornEnlistment::releaseDirectories() {}

void VornEnlistment::openDirectory() {}

} // namespace kestrane
