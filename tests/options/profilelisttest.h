#pragma once

// What the profile list's tests share (tst_profilelist, tst_profileaccess,
// tst_profiledeletion): the local service with an account holding the
// profiles "Equipe" and "Juridique", the file step of a signed-in print job
// or transfer in its active window, keys struck on it, and a question
// answered by keys.
#include "app/vornprinterwindow.h"
#include "core/vornprinterconfiguration.h"
#include "core/vorntasks.h"
#include "options/vornprinterprofile.h"
#include "options/vornsaveprofile.h"
#include "printwizard/vornprinterselectfile.h"
#include "protection/vornprintercontroller.h"
#include "recipients/vornenlistmentcontact.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferentry.h"
#include "transfer/vorntransferselectfile.h"
#include "webservice/vornservices_saveprofile.h"
#include "webservice/vornservices_userconfiguration.h"
#include "widgets/ksannouncer.h"
#include "widgets/ksmessageboxyn.h"

#include "common/accessibleevents.h"
#include "common/accessibletree.h"
#include "common/colours.h"
#include "common/controllerprobe.h"
#include "common/localservice.h"
#include "common/signedinsession.h"
#include "common/testsupport.h"
#include "protection/containerreader.h"
#include "signin/dialogdriver.h"
#include "transfer/transferfixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace kestrane;

namespace {

const char* const kLogin = "liste@vornfiles.test";
const char* const kPassword = "Liste-Password-1";
const char* const kTyped = "saisi@exemple.fr";
// How long a question may stay open unanswered before the test fails.
const int kPatienceMs = 5000;

// Every recipient below the sender, sorted.
QStringList recipients(const QList<VornEnlistmentContact*>& a_lContacts)
{
    QStringList lNames;
    QList<VornEnlistmentContact*> lStack = a_lContacts;
    while (!lStack.isEmpty()) {
        const VornEnlistmentContact* pContact = lStack.takeLast();
        if (!pContact->m_bOwner)
            lNames << pContact->m_sUserName;
        lStack.append(pContact->m_lChildren);
    }
    lNames.sort();
    return lNames;
}

int recordCount(const QList<VornEnlistmentContact*>& a_lContacts)
{
    int nCount = 0;
    for (const VornEnlistmentContact* pContact : a_lContacts)
        nCount += 1 + recordCount(pContact->m_lChildren);
    return nCount;
}

Qt::Key keyNamed(const QString& a_sKey)
{
    static const QMap<QString, Qt::Key> mKeys{{"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},
                                              {"Tab", Qt::Key_Tab},       {"Return", Qt::Key_Return},
                                              {"Enter", Qt::Key_Enter},   {"Space", Qt::Key_Space},
                                              {"Escape", Qt::Key_Escape}, {"F4", Qt::Key_F4},
                                              {"J", Qt::Key_J}};
    return mKeys.value(a_sKey, Qt::Key_unknown);
}

// Strikes the keys, one by one, on the control that has the focus.
void strike(QWidget* a_pWindow, const QString& a_sKeys)
{
    for (const QString& sKey : a_sKeys.split(' ', Qt::SkipEmptyParts)) {
        QWidget* pTarget = QApplication::focusWidget() ? QApplication::focusWidget() : a_pWindow;
        const Qt::Key eKey = keyNamed(sKey);
        QVERIFY2(eKey != Qt::Key_unknown, qPrintable(sKey));
        QTest::keyClick(pTarget, eKey, eKey == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }
}

// What the question showed and how the keys answered it.
struct Asked
{
    int count = 0;
    QString text;
    QString focus;
    QString answer;
};

std::unique_ptr<vorntest::DialogWatch> answerWith(const QString& a_sKeys, Asked& a_rAsked)
{
    return vorntest::whenShown<KSMessageBoxYN>([a_sKeys, &a_rAsked](KSMessageBoxYN* a_pBox) {
        ++a_rAsked.count;
        auto* pNo = a_pBox->findChild<QPushButton*>("noBtn");
        auto* pYes = a_pBox->findChild<QPushButton*>("yesBtn");
        a_rAsked.text = a_pBox->findChild<QLabel*>("message")->text();
        a_rAsked.focus = a_pBox->focusWidget() == pNo ? "no" : a_pBox->focusWidget() == pYes ? "yes" : "";
        QObject::connect(a_pBox, &QDialog::finished, a_pBox, [&a_rAsked](int a_nResult) {
            a_rAsked.answer = a_nResult == QDialog::Accepted ? "yes" : "no";
        });
        QPointer<KSMessageBoxYN> pAlive(a_pBox);
        for (const QString& sKey : a_sKeys.split(' ', Qt::SkipEmptyParts)) {
            if (!pAlive || !pAlive->isVisible())
                break;
            QWidget* pTarget = a_pBox->focusWidget() ? a_pBox->focusWidget() : a_pBox;
            QTest::keyClick(pTarget, keyNamed(sKey));
        }
        if (pAlive && pAlive->isVisible()) {
            a_rAsked.answer = "open";
            pAlive->done(QDialog::Rejected);
        }
    });
}

} // namespace

class ProfileListTest : public QObject
{
protected:
    vorntest::LocalService m_oService;
    vorntest::PrintJob m_oJob;
    QTemporaryDir m_oFiles;
    std::unique_ptr<VornController> m_pController;
    QWidget* m_pStep = nullptr;
    QPointer<QComboBox> m_pCombo;
    std::unique_ptr<vorntest::UnansweredDialogs> m_pUnanswered;

    // Saves the profile of that name with those members (the first may share).
    bool saveProfile(const QString& a_sName, const QStringList& a_lMembers)
    {
        vorntest::SessionController oSaver;
        if (!vorntest::signInSession(m_oService, oSaver, kLogin, kPassword))
            return false;
        oSaver.document().bPrintable = true;
        oSaver.document().bDownloadable = true;
        for (int i = 0; i < a_lMembers.size(); ++i)
            oSaver.document().lContacts << new VornEnlistmentContact(a_lMembers.at(i), 11 + i, i == 0);
        return oSaver.saveProfileAs(a_sName, true) == 0;
    }

    // The file step of a signed-in print job or transfer, in its active
    // window, the sender alone in the recipients.
    bool showStep(const QString& a_sScreen)
    {
        m_pStep = nullptr;
        if (a_sScreen == "print") {
            VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PRINT_TUTO, true);
            auto pController = std::make_unique<VornPrinterController>(m_oJob.folder.path(), m_oJob.name);
            pController->launch();
            m_pController = std::move(pController);
        } else {
            auto pController = std::make_unique<VornTransferController>(QStringList{m_oFiles.filePath("a.txt")});
            pController->launch();
            auto* pEntry = new VornTransferEntry;
            pEntry->m_nSize = 10;
            pController->m_lEntries << pEntry;
            pController->m_nFileCount = 1;
            pController->document().sTitle = "Rapport";
            m_pController = std::move(pController);
        }
        VornController& c = *m_pController;
        if (!vorntest::signInSession(m_oService, c, kLogin, kPassword)
            || !VornServices_UserConfiguration::load(c.account(), m_oService.baseUrl(), {}).isTaken())
            return false;
        if (auto* pPrint = qobject_cast<VornPrinterController*>(&c)) {
            pPrint->resetConfiguration();
            emit pPrint->connectUserDoneSig();
            m_pStep = pPrint->m_pSelectFileScreen;
        } else {
            auto* pTransfer = static_cast<VornTransferController*>(&c);
            pTransfer->m_pSelectFileScreen = new VornTransferSelectFile(*pTransfer, pTransfer->window());
            pTransfer->window()->setScreen(pTransfer->m_pSelectFileScreen);
            m_pStep = pTransfer->m_pSelectFileScreen;
        }
        c.putOwnerFirst();
        QWidget* pWindow = c.window();
        pWindow->show();
        QApplication::setActiveWindow(pWindow);
        if (!m_pStep || !QTest::qWaitForWindowActive(pWindow))
            return false;
        m_pCombo = m_pStep->findChild<QComboBox*>("profiles");
        return m_pCombo && m_pCombo->isVisible() && settled();
    }

    // A recipient typed by hand, below the sender; the recipients as the
    // recipients screen leaves them when the user comes back: the sender
    // heading the others.
    void typeRecipient()
    {
        m_pController->putOwnerFirst();
        VornEnlistmentContact* pOwner = VornEnlistmentContact::getOwner(m_pController->document().lContacts);
        pOwner->m_lChildren << new VornEnlistmentContact(kTyped, false);
    }

    // From the step's first field to the list with Shift+Tab.
    bool toTheList()
    {
        for (int i = 0; i < 10 && QApplication::focusWidget() != m_pCombo; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        return QApplication::focusWidget() == m_pCombo;
    }

    // Waits for the load or deletion under way.
    bool settled()
    {
        VornTasks::waitAll();
        return QTest::qWaitFor([this] { return m_pCombo && m_pCombo->isEnabled(); }, 60000);
    }

    int idOf(const QString& a_sName) const
    {
        return m_pController->account().oConfiguration.getProfiles().value(a_sName).first;
    }

    // Applies the profile by keys, over nothing set by hand: no question.
    bool applyByKeys(const QString& a_sName)
    {
        if (!toTheList())
            return false;
        for (int i = 0; i < 5 && m_pCombo->currentText() != a_sName; ++i)
            QTest::keyClick(m_pCombo, Qt::Key_Down);
        QTest::keyClick(m_pCombo, Qt::Key_Return);
        return settled() && m_pController->profileID() == idOf(a_sName);
    }

    // The account and its two profiles on a local service of its own.
    void initFixture()
    {
        QVERIFY(m_oFiles.isValid());
        QVERIFY(vorntest::makeFile(m_oFiles.filePath("a.txt"), 10));
        QVERIFY(vorntest::startService(m_oService, {kLogin}, kPassword));
        QVERIFY(saveProfile("Equipe", {"ann@vornfiles.test", "bob@vornfiles.test"}));
        QVERIFY(saveProfile("Juridique", {"jules@vornfiles.test"}));
    }

    // A question that shows where none was expected, or a second one that no
    // watch answers, is closed within seconds and fails the test, instead of
    // holding it in the question's own event loop.
    void initRow() { m_pUnanswered = std::make_unique<vorntest::UnansweredDialogs>(kPatienceMs); }

    void cleanupRow()
    {
        VornTasks::waitAll();
        m_pController.reset();
        const QStringList lUnanswered = m_pUnanswered->unanswered();
        m_pUnanswered.reset();
        QVERIFY2(lUnanswered.isEmpty(), qPrintable(lUnanswered.join('\n')));
    }
};
