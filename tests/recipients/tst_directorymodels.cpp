// The directory's item models and the completion list: check states and
// selection of a page, the group selector's rows and texts, the completion
// roles of each kind of suggestion and the text and icon of its row.
#include "recipients/vorncompletermodel.h"
#include "recipients/vorndirectorydelegate.h"
#include "recipients/vorndirectorymodel.h"
#include "widgets/ksutilities.h"

#include "common/testsupport.h"

#include <QPaintEngine>
#include <climits>
#include <QPainter>
#include <QTextItem>
#include <QSignalSpy>
#include <QtTest>

using namespace kestrane;

namespace {

// Allocates an entry with only its address and tick set; every caller hands the pointer to
// updateData, and the page replacement below relies on the model releasing the entries it drops.
VornDirectoryEntry* entry(const QString& a_sAddress, bool a_bSelected = false)
{
    auto* pEntry = new VornDirectoryEntry();
    pEntry->identifier = a_sAddress;
    pEntry->selected = a_bSelected;
    return pEntry;
}

// Allocates a group with its value and label; every caller puts it into a Directories map, whose
// destructor frees it.
VornDirectoryGroup* group(int a_nValue, const QString& a_sLabel)
{
    auto* pGroup = new VornDirectoryGroup();
    pGroup->value = a_nValue;
    pGroup->label = a_sLabel;
    return pGroup;
}

// Directories owned by the test.
struct Directories
{
    VornDirectories map;
    // Directories is always declared before the model or delegate that reads its map, so those are
    // destroyed first and never see the groups after deleteDirectoryGroups has freed them.
    ~Directories() { deleteDirectoryGroups(map); }
};

// Converts a length to the delegates' pixel size at the current DPI, truncated to int, so expected
// geometry holds at any scale the test runs under.
int scaled(float a_fLength)
{
    return int(KSUtilities::adjustSizeForCurrentDPI(a_fLength));
}

// What a delegate drew: texts (at their baseline, with their weight),
// filled rectangles with their colour, pixmaps in their place, all in the
// device's coordinates.
struct Drawn
{
    // Only some fields apply to each kind: rect is a point (empty size) at the baseline for Text,
    // weight is set only for Text, color only for Fill, image only for Pixmap.
    enum Kind { Text, Fill, Pixmap } kind;
    QRectF rect;
    QString text;
    int weight = 0;
    QColor color;
    QImage image;
};

// Records what QPainter hands it instead of rasterising; claiming every feature keeps QPainter
// from emulating anything itself, so rectangles, pixmaps and text items reach the overrides below.
class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QList<Drawn> drawn;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Only the transform and brush are tracked; pen, font and clip are ignored, so items that a
    // clip would hide are still recorded.
    void updateState(const QPaintEngineState& a_oState) override
    {
        if (a_oState.state() & DirtyTransform)
            m_oTransform = a_oState.transform();
        if (a_oState.state() & DirtyBrush)
            m_oBrush = a_oState.brush();
    }
    // Each rectangle is mapped to device coordinates and recorded as a Fill with the brush colour
    // current at that moment.
    void drawRects(const QRectF* a_pRects, int a_nCount) override
    {
        for (int i = 0; i < a_nCount; ++i)
            drawn.append({Drawn::Fill, m_oTransform.mapRect(a_pRects[i]), {}, 0, m_oBrush.color(), {}});
    }
    // Integer rectangles are converted and forwarded one at a time, so both overloads record
    // through the same path.
    void drawRects(const QRect* a_pRects, int a_nCount) override
    {
        for (int i = 0; i < a_nCount; ++i) {
            const QRectF oRect(a_pRects[i]);
            drawRects(&oRect, 1);
        }
    }
    // Polygons and paths are dropped, so nothing drawn that way ever shows up in the records.
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    // The source rectangle is ignored; the pixmap is kept as a QImage so a test can compare it
    // pixel for pixel with an expected image.
    void drawPixmap(const QRectF& a_oRect, const QPixmap& a_oPixmap, const QRectF&) override
    {
        drawn.append({Drawn::Pixmap, m_oTransform.mapRect(a_oRect), {}, 0, {}, a_oPixmap.toImage()});
    }
    // The point is the text's baseline origin, mapped like the rectangles; the weight is kept so
    // tests can tell the bold part from the normal one.
    void drawTextItem(const QPointF& a_oAt, const QTextItem& a_oItem) override
    {
        drawn.append({Drawn::Text, QRectF(m_oTransform.map(a_oAt), QSizeF()), a_oItem.text(), a_oItem.font().weight(),
                      {}, {}});
    }

private:
    // Identity transform and default brush until the first updateState that marks them dirty.
    QTransform m_oTransform;
    QBrush m_oBrush;
};

// A fixed-size target whose engine keeps the records; the engine is mutable because paintEngine()
// is const.
class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(const QSize& a_oSize) : m_oSize(a_oSize) {}
    QPaintEngine* paintEngine() const override { return &m_oEngine; }
    const QList<Drawn>& drawn() const { return m_oEngine.drawn; }

    // The text drawn with that content (trailing spaces aside), or null.
    const Drawn* text(const QString& a_sText) const
    {
        for (const Drawn& oItem : m_oEngine.drawn)
            if (oItem.kind == Drawn::Text && oItem.text.trimmed() == a_sText)
                return &oItem;
        return nullptr;
    }
    // Both colour (alpha included) and the rectangle, after rounding with toRect(), must match
    // exactly; a fill one pixel larger does not count.
    bool filledWith(const QColor& a_oColor, const QRect& a_oRect) const
    {
        for (const Drawn& oItem : m_oEngine.drawn)
            if (oItem.kind == Drawn::Fill && oItem.color == a_oColor && oItem.rect.toRect() == a_oRect)
                return true;
        return false;
    }
    // True for a fill of that colour anywhere on the device, whatever its place.
    bool filledWith(const QColor& a_oColor) const
    {
        for (const Drawn& oItem : m_oEngine.drawn)
            if (oItem.kind == Drawn::Fill && oItem.color == a_oColor)
                return true;
        return false;
    }
    // Copies of the recorded pixmaps, in drawing order.
    QList<Drawn> pixmaps() const
    {
        QList<Drawn> lPixmaps;
        for (const Drawn& oItem : m_oEngine.drawn)
            if (oItem.kind == Drawn::Pixmap)
                lPixmaps.append(oItem);
        return lPixmaps;
    }

protected:
    // Reports a 96 dpi screen at ratio 1; millimetres come from pixels as width * 25.4 / 96, e.g.
    // 320 px gives 81280 / 960 = 84 mm after truncation.
    int metric(PaintDeviceMetric a_nMetric) const override
    {
        switch (a_nMetric) {
        case PdmWidth:
            return m_oSize.width();
        case PdmHeight:
            return m_oSize.height();
        case PdmWidthMM:
            return m_oSize.width() * 254 / 960;
        case PdmHeightMM:
            return m_oSize.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // At ratio 1, the scaled ratio is simply the scale factor itself.
            return int(devicePixelRatioFScale());
        }
        // Any metric not listed above reads 0.
        return 0;
    }

private:
    QSize m_oSize;
    mutable RecordingEngine m_oEngine;
};

// Fill of a ticked contact row; the second colour is used on an alternate line and also for the
// hovered completion row.
const QColor kTicked(192, 255, 192, 128);
const QColor kTickedAlternate(144, 255, 144, 64);

} // namespace

class TestDirectoryModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }

    // Checks the tick state of a page of entries, which calls emit selectionChanged, and what
    // replacing a page keeps.
    void pageChecksAndSelection()
    {
        VornDirectoryModel oModel;
        QSignalSpy oChanged(&oModel, &VornDirectoryModel::dataChanged);
        QSignalSpy oSelection(&oModel, &VornDirectoryModel::selectionChanged);

        // An empty page still reports a select-all.
        QCOMPARE(oModel.rowCount(), 0);
        // Even with no rows, select-all emits one dataChanged and one selectionChanged.
        oModel.selectAll(true);
        QCOMPARE(oChanged.count(), 1);
        QCOMPARE(oSelection.count(), 1);
        QCOMPARE(oModel.countSelected(), 0);
        QVERIFY(oModel.getSelection().isEmpty());

        // Only b starts ticked; loading a page does not emit selectionChanged, so the spy stays at
        // 1.
        oModel.updateData({entry("a@x.fr"), entry("b@x.fr", true), entry("c@x.fr")});
        QCOMPARE(oSelection.count(), 1); // a new page is no selection change
        QCOMPARE(oModel.rowCount(), 3);
        // A flat list: rows have no children, there is no parent, and out-of-range rows give
        // invalid indexes.
        QCOMPARE(oModel.rowCount(oModel.index(0, 0)), 0);
        QVERIFY(!oModel.index(3, 0).isValid());
        QVERIFY(!oModel.index(-1, 0).isValid());
        QVERIFY(!oModel.parent(oModel.index(1, 0)).isValid());
        // The check state mirrors the entry's selected flag; no display text is given, so row text
        // is left to the delegate.
        QCOMPARE(oModel.data(oModel.index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(oModel.data(oModel.index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(!oModel.data(oModel.index(0, 0), Qt::DisplayRole).isValid());
        QVERIFY(oModel.flags(oModel.index(0, 0)) & Qt::ItemIsUserCheckable);

        // Another role changes nothing and says nothing.
        QVERIFY(oModel.setData(oModel.index(0, 0), Qt::Checked, Qt::EditRole));
        QCOMPARE(oSelection.count(), 1);
        QCOMPARE(oModel.countSelected(), 1);
        // Ticking c through CheckStateRole emits selectionChanged and brings the selection to 2.
        QVERIFY(oModel.setData(oModel.index(2, 0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(oSelection.count(), 2);
        QCOMPARE(oModel.getSelection().size(), 2);
        // The selection follows row order: b (row 1) before c (row 2).
        QCOMPARE(oModel.getSelection().at(0)->identifier, QString("b@x.fr"));
        QCOMPARE(oModel.getSelection().at(1)->identifier, QString("c@x.fr"));
        oModel.selectAll(false);
        QCOMPARE(oModel.countSelected(), 0);

        // The page replaced: the old entries go (the sanitizer watches), an
        // entry kept in the new page stays.
        VornDirectoryEntry* pKept = oModel.getEntry(oModel.index(0, 0));
        oModel.updateData({pKept, entry("d@x.fr")});
        QCOMPARE(oModel.getEntry(oModel.index(0, 0))->identifier, QString("a@x.fr"));
        QCOMPARE(oModel.rowCount(), 2);
    }

    // key is the directory the group lives in, label the group's label, and text the expected row;
    // in groupRows, only the key-2 directory has the name "Ventes".
    void groupRows_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        // Key 1 adds "(Personnel)"; under key 2, a blank label reads "Membres" and the suffix
        // carries the directory name; under key 4, a leading underscore becomes "Equipe <rest>",
        // while under key 2 an underscore stays as typed.
        QTest::newRow("personal") << 1 << "Clients"
                                  << "Clients (Personnel)";
        QTest::newRow("team members") << 2 << "  "
                                      << "Membres (Equipe Ventes)";
        QTest::newRow("team group") << 2 << "Alpha"
                                    << "Alpha (Equipe Ventes)";
        QTest::newRow("team members renamed") << 2 << "_Ventes"
                                              << "_Ventes (Equipe Ventes)";
        QTest::newRow("another team") << 4 << "_Support" << QString::fromUtf8("Equipe Support (Société)");
        QTest::newRow("company group") << 4 << "HR" << QString::fromUtf8("HR (Société)");
        // Labels are shown as plain text, markup included.
        QTest::newRow("markup stays text") << 4 << "<b>x</b>" << QString::fromUtf8("<b>x</b> (Société)");
    }

    // One directory holding one group with value 5: row 0 is the "Aucun groupe" placeholder, in
    // italic with a foreground colour and a null group, and row 1 is that group.
    void groupRows()
    {
        QFETCH(int, key);
        QFETCH(QString, label);
        QFETCH(QString, text);
        Directories oDirectories;
        oDirectories.map.insert(key, qMakePair(key == 2 ? QString("Ventes") : QString(), QList<VornDirectoryGroup*>{
                                                                                             group(5, label)}));
        VornDirectoryGroupsModel oModel(oDirectories.map);
        QCOMPARE(oModel.rowCount(), 2);
        QCOMPARE(oModel.data(oModel.index(0, 0), Qt::DisplayRole).toString(), QString("Aucun groupe"));
        QVERIFY(oModel.data(oModel.index(0, 0), Qt::FontRole).value<QFont>().italic());
        QVERIFY(oModel.data(oModel.index(0, 0), Qt::ForegroundRole).isValid());
        QVERIFY(!oModel.data(oModel.index(0, 0), Qt::UserRole).value<VornDirectoryGroup*>());
        QCOMPARE(oModel.data(oModel.index(1, 0), Qt::DisplayRole).toString(), text);
        QVERIFY(!oModel.data(oModel.index(1, 0), Qt::FontRole).value<QFont>().italic());
        QCOMPARE(oModel.data(oModel.index(1, 0), Qt::UserRole).value<VornDirectoryGroup*>()->value, 5);
        QVERIFY(!oModel.index(2, 0).isValid());
    }

    // Checks that rows follow key order rather than insertion order, and that each key's groups
    // keep their list order.
    void groupRowOrder()
    {
        Directories oDirectories;
        VornDirectoryGroupsModel oModel(oDirectories.map);
        // With an empty map, not even the placeholder row is shown.
        QCOMPARE(oModel.rowCount(), 0); // no group: not even "Aucun groupe"
        oDirectories.map.insert(4, qMakePair(QString(), QList<VornDirectoryGroup*>{group(41, "C1"), group(42, "C2")}));
        oDirectories.map.insert(1, qMakePair(QString(), QList<VornDirectoryGroup*>{group(11, "P1")}));
        oDirectories.map.insert(2, qMakePair(QString("T"), QList<VornDirectoryGroup*>{}));
        // The model was built before these inserts, yet it counts them, so it reads the map it was
        // given on each call; the placeholder plus 11, 41 and 42 makes 4, and key 2 adds no row
        // because it has no groups.
        QCOMPARE(oModel.rowCount(), 4);
        QList<int> lValues;
        // Starts at 1 to skip the placeholder, whose group pointer is null.
        for (int i = 1; i < oModel.rowCount(); ++i)
            lValues.append(oModel.data(oModel.index(i, 0), Qt::UserRole).value<VornDirectoryGroup*>()->value);
        QCOMPARE(lValues, (QList<int>{11, 41, 42}));
    }

    // groups are group values looked up across the directories set up in contactToolTips, and
    // sources are the entry's sources; tip is the full expected text.
    void contactToolTips_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QList<int>>("groups");
        QTest::addColumn<QList<int>>("sources");
        QTest::addColumn<QString>("tip");
        const QString sPrivate = QString::fromUtf8(
            "Ce contact n'est présent que dans votre annuaire personnel.\nSi vous l'ajoutez, il sera indiqué comme "
            "étant un contact privé par défaut.\n\n");
        // Without names, the identity line is the bare address; source -1 on its own adds the
        // private-contact paragraph before the group line.
        QTest::newRow("no names, private, no group")
            << "" << "" << QList<int>{} << QList<int>{-1}
            << "a@x.fr\n\n" + sPrivate + "Ce contact ne fait partie d'aucun groupe";
        // 20 resolves to G under key 2 and 40 to H under key 4, while 77 matches no group and is
        // left out; with source 2 next to -1, there is no private paragraph.
        QTest::newRow("team and company groups")
            << "Jo" << "Doe" << QList<int>{20, 40, 77} << QList<int>{-1, 2}
            << QString::fromUtf8("Jo Doe <a@x.fr>\n\nCe contact fait partie des groupes suivants :\n"
                                 "● G (Annuaire de mon équipe)\n● H (Annuaire société)");
        // Value 10 exists both as P under key 1 and as X under key 4, yet only P is listed; with
        // the last name empty, the identity line is the first name and the address.
        QTest::newRow("personal first, first name only")
            << "Jo" << "" << QList<int>{10} << QList<int>{1}
            << QString::fromUtf8("Jo <a@x.fr>\n\nCe contact fait partie des groupes suivants :\n"
                                 "● P (Annuaire personnel)");
    }

    // The entry lives on the stack and is never added to the model, so the tooltip is built from
    // the entry and the directory map alone.
    void contactToolTips()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QList<int>, groups);
        QFETCH(QList<int>, sources);
        QFETCH(QString, tip);
        Directories oDirectories;
        oDirectories.map.insert(1, qMakePair(QString(), QList<VornDirectoryGroup*>{group(10, "P")}));
        oDirectories.map.insert(2, qMakePair(QString("T"), QList<VornDirectoryGroup*>{group(20, "G")}));
        oDirectories.map.insert(4, qMakePair(QString(), QList<VornDirectoryGroup*>{group(40, "H"), group(10, "X")}));
        VornDirectoryModel oModel;
        VornDirectoryDelegate oDelegate(oModel, oDirectories.map);
        VornDirectoryEntry oEntry;
        oEntry.identifier = "a@x.fr";
        oEntry.firstname = first;
        oEntry.lastname = last;
        oEntry.setGroups(groups);
        oEntry.setSources(sources);
        QCOMPARE(oDelegate.toolTipText(oEntry), tip);
    }

    // The row of a contact as drawn: the two lines laid out after the sort
    // (the sort key in bold), the fill of a ticked contact (another on an
    // alternate line), the information icon at the right end.
    void contactRowsAreDrawn_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("alternate");
        QTest::addColumn<QString>("bold");   // the top line's bold part, or the one line
        QTest::addColumn<QString>("normal"); // what follows it on its line, or the bottom line
        QTest::addColumn<int>("layout");     // 0 one line in two weights, 1 two lines, 2 one line centred
        QTest::newRow("first name first, ticked") << 0 << true << true << false << "Jo" << "Doe" << 0;
        QTest::newRow("last name first, ticked on an alternate line")
            << 1 << true << true << true << "Doe" << "Jo" << 0;
        QTest::newRow("address first") << 2 << true << false << false << "a@x.fr" << "Doe Jo" << 1;
        QTest::newRow("no names, sorted by name") << 0 << false << false << true << "" << "a@x.fr" << 2;
        QTest::newRow("no names, sorted by address") << 2 << false << true << false << "a@x.fr" << "" << 2;
    }

    // The contact is placed in row 1 behind a filler row, so its rectangle starts at y = nHeight;
    // this checks that the delegate draws from option.rect and not from the origin.
    void contactRowsAreDrawn()
    {
        QFETCH(int, sort);
        QFETCH(bool, named);
        QFETCH(bool, ticked);
        QFETCH(bool, alternate);
        QFETCH(QString, bold);
        QFETCH(QString, normal);
        QFETCH(int, layout);
        Directories oDirectories;
        VornDirectoryModel oModel;
        auto* pEntry = entry("a@x.fr", ticked);
        if (named) {
            pEntry->firstname = "Jo";
            pEntry->lastname = "Doe";
        }
        oModel.updateData({entry("z@x.fr"), pEntry});
        // The sort type is set after the page is loaded, and the delegate reads it when it paints.
        oModel.sortType = sort;
        VornDirectoryDelegate oDelegate(oModel, oDirectories.map);
        const QModelIndex oIndex = oModel.index(1, 0);
        const int nHeight = oDelegate.sizeHint(QStyleOptionViewItem(), oIndex).height();
        QCOMPARE(nHeight, scaled(42.0f));

        // The second row of a list 320 wide.
        const QRect oRow(0, nHeight, 320, nHeight);
        RecordingDevice oDevice(QSize(320, 2 * nHeight));
        {
            QPainter oPainter(&oDevice);
            QStyleOptionViewItem oOption;
            oOption.rect = oRow;
            oOption.state = QStyle::State_Enabled;
            if (alternate)
                oOption.features |= QStyleOptionViewItem::Alternate;
            oDelegate.paint(&oPainter, oOption, oIndex);
        }

        // Baselines are compared with the row's middle; at scale 1, the row spans 42 to 83 and
        // nMiddle is 63.
        const int nMiddle = oRow.top() + nHeight / 2;
        const int nLeft = scaled(24.0f);
        // A part expected to be empty is not looked up, and the layout checks below use only the
        // parts that exist.
        const Drawn* pBold = bold.isEmpty() ? nullptr : oDevice.text(bold);
        const Drawn* pNormal = normal.isEmpty() ? nullptr : oDevice.text(normal);
        QVERIFY(bold.isEmpty() || (pBold && pBold->weight == QFont::Bold));
        QVERIFY(normal.isEmpty() || (pNormal && pNormal->weight == QFont::Normal));
        switch (layout) {
        case 0: // the bold part first, the rest after it on the top line
            QCOMPARE(int(pBold->rect.x()), nLeft);
            QVERIFY(pBold->rect.y() <= nMiddle);
            QCOMPARE(pNormal->rect.y(), pBold->rect.y());
            QVERIFY(pNormal->rect.x() > nLeft);
            break;
        case 1: // bold on top, the rest below
            QCOMPARE(int(pBold->rect.x()), nLeft);
            QVERIFY(pBold->rect.y() <= nMiddle);
            QCOMPARE(int(pNormal->rect.x()), nLeft);
            QVERIFY(pNormal->rect.y() > nMiddle);
            break;
        // A single line is centred, so its baseline falls below the middle while staying inside
        // the row.
        default: { // one line across the middle
            const Drawn* pOnly = pBold ? pBold : pNormal;
            QCOMPARE(int(pOnly->rect.x()), nLeft);
            QVERIFY(pOnly->rect.y() > nMiddle && pOnly->rect.y() < oRow.bottom());
            break;
        }
        }

        // The expected fill is one pixel narrower and shorter than the row: at scale 1, (0, 42,
        // 319, 41) for the row (0, 42, 320, 42).
        const QRect oFill(oRow.left(), oRow.top(), oRow.width() - 1, oRow.height() - 1);
        QCOMPARE(oDevice.filledWith(kTicked, oFill), ticked && !alternate);
        QCOMPARE(oDevice.filledWith(kTickedAlternate, oFill), ticked && alternate);
        // An unticked row is not filled in either colour anywhere, not only inside the row.
        if (!ticked)
            QVERIFY(!oDevice.filledWith(kTicked) && !oDevice.filledWith(kTickedAlternate));

        // The style draws the check box at the left; the icon is the delegate's.
        QList<Drawn> lPixmaps;
        // Only pixmaps in the right half count, which keeps anything the style draws at the left
        // out of the check.
        for (const Drawn& oPixmap : oDevice.pixmaps())
            if (oPixmap.rect.x() > oRow.width() / 2)
                lPixmaps.append(oPixmap);
        QCOMPARE(lPixmaps.size(), 1);
        // At scale 1, the icon sits at x = 320 - 25 = 295 and y = 42 + int(21 * 0.5) = 52, and is
        // 21 by 21.
        QCOMPARE(lPixmaps.first().rect.toRect(),
                 QRect(oRow.right() + 1 - scaled(25.0f), oRow.top() + int((nHeight - scaled(21.0f)) * 0.5),
                       scaled(21.0f), scaled(21.0f)));
    }

    // suggestion is the raw string given to the model, display the text for DisplayRole and
    // EditRole, completion the text for CompletionRole, row the delegate's text, and contact
    // whether the row counts as a contact.
    void completionRoles_data()
    {
        QTest::addColumn<QString>("suggestion");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("completion");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("contact");
        // A contact's display and completion are its address, with the name, angle brackets and
        // outer spaces dropped; its row text is the raw suggestion.
        QTest::newRow("named contact") << "Doe Jo <jo@x.fr>"
                                       << "jo@x.fr"
                                       << "jo@x.fr"
                                       << "Doe Jo <jo@x.fr>" << true;
        QTest::newRow("address only") << "<jo@x.fr>"
                                      << "jo@x.fr"
                                      << "jo@x.fr"
                                      << "<jo@x.fr>" << true;
        QTest::newRow("plain address") << " jo@x.fr "
                                       << "jo@x.fr"
                                       << "jo@x.fr"
                                       << " jo@x.fr " << true;
        // A "label[key]" suggestion is a group: the bracket is replaced by the directory's suffix,
        // and completion keeps only the label; with no label, the completion is empty.
        QTest::newRow("team group") << "Sales[2]" << QString::fromUtf8("Sales (Annuaire de l'équipe)") << "Sales"
                                    << QString::fromUtf8("Sales (Annuaire de l'équipe)") << false;
        QTest::newRow("own team") << "[2]" << QString::fromUtf8("(Annuaire de l'équipe)") << ""
                                  << QString::fromUtf8("Membres de mon équipe") << false;
        QTest::newRow("another team") << "_Support[4]" << QString::fromUtf8("_Support (Annuaire de la société)")
                                      << "_Support" << QString::fromUtf8("Membres de l'équipe : Support") << false;
        QTest::newRow("personal group") << "Clients[1]"
                                        << "Clients (Annuaire personnel)"
                                        << "Clients"
                                        << "Clients (Annuaire personnel)" << false;
        // An unknown key or a non-numeric one only strips the bracket for display and completion,
        // and the row text stays raw.
        QTest::newRow("unknown key") << "G[9]"
                                     << "G"
                                     << "G"
                                     << "G[9]" << false;
        QTest::newRow("not a number") << "G[x]"
                                      << "G"
                                      << "G"
                                      << "G[x]" << false;
        // A seven-letter domain ending still makes a contact, but digits in the ending do not,
        // although display and completion still drop the angle brackets.
        QTest::newRow("seven-letter domain ending") << "<a@b.toolong>"
                                                    << "a@b.toolong"
                                                    << "a@b.toolong"
                                                    << "<a@b.toolong>" << true;
        QTest::newRow("digits in the domain ending") << "<a@b.c0m>"
                                                     << "a@b.c0m"
                                                     << "a@b.c0m"
                                                     << "<a@b.c0m>" << false;
        // With '>' before '<', the string is taken as it stands in every role.
        QTest::newRow("marks reversed") << "x>y<z" << "x>y<z" << "x>y<z" << "x>y<z" << false;
    }

    void completionRoles()
    {
        QFETCH(QString, suggestion);
        QFETCH(QString, display);
        QFETCH(QString, completion);
        QFETCH(QString, row);
        QFETCH(bool, contact);
        VornCompleterModel oModel;
        QSignalSpy oReset(&oModel, &VornCompleterModel::modelReset);
        // Setting the same list twice still resets the model twice.
        oModel.setDatas({suggestion});
        oModel.setDatas({suggestion});
        QCOMPARE(oReset.count(), 2);
        QCOMPARE(oModel.rowCount(), 1);
        const QModelIndex oIndex = oModel.index(0, 0);
        QCOMPARE(oModel.data(oIndex, Qt::UserRole).toString(), suggestion);
        QCOMPARE(oModel.data(oIndex, Qt::DisplayRole).toString(), display);
        QCOMPARE(oModel.data(oIndex, Qt::EditRole).toString(), display);
        QCOMPARE(oModel.data(oIndex, VornCompleterModel::CompletionRole).toString(), completion);
        QVERIFY(!oModel.data(oIndex, Qt::ToolTipRole).isValid());
        // A row past the end gives invalid data, and no row has a tooltip.
        QVERIFY(!oModel.data(oModel.index(1, 0), Qt::DisplayRole).isValid());
        // rowText and isContactRow are static and work from the index alone, without a delegate.
        QCOMPARE(VornCompleterDelegate::rowText(oIndex), row);
        QCOMPARE(VornCompleterDelegate::isContactRow(oIndex), contact);
    }

    // A suggestion's row as drawn: its icon (a person or a group) in the left
    // margin, its text after it, and the fill under the mouse only.
    void completionRowsAreDrawn_data()
    {
        QTest::addColumn<QString>("suggestion");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hovered");
        QTest::newRow("contact") << "Doe Jo <jo@x.fr>"
                                 << ":/images/Resources/single_user.png"
                                 << "Doe Jo <jo@x.fr>" << false;
        QTest::newRow("contact under the mouse") << "<jo@x.fr>"
                                                 << ":/images/Resources/single_user.png"
                                                 << "<jo@x.fr>" << true;
        QTest::newRow("group") << "_Support[4]"
                               << ":/images/Resources/group_user.png"
                               << QString::fromUtf8("Membres de l'équipe : Support") << true;
    }

    // Puts the suggestion in row 1 behind a filler address, so its rectangle starts below the
    // first row.
    void completionRowsAreDrawn()
    {
        QFETCH(QString, suggestion);
        QFETCH(QString, icon);
        QFETCH(QString, text);
        QFETCH(bool, hovered);
        VornCompleterModel oModel;
        oModel.setDatas({"x@y.fr", suggestion});
        VornCompleterDelegate oDelegate;
        const QModelIndex oIndex = oModel.index(1, 0);
        const int nHeight = oDelegate.sizeHint(QStyleOptionViewItem(), oIndex).height();
        QCOMPARE(nHeight, scaled(32.0f));

        const QRect oRow(0, nHeight, 300, nHeight);
        RecordingDevice oDevice(QSize(300, 2 * nHeight));
        {
            QPainter oPainter(&oDevice);
            QStyleOptionViewItem oOption;
            oOption.rect = oRow;
            oOption.state = QStyle::State_Enabled;
            if (hovered)
                oOption.state |= QStyle::State_MouseOver;
            oDelegate.paint(&oPainter, oOption, oIndex);
        }

        const int nIcon = scaled(24.0f);
        const QList<Drawn> lPixmaps = oDevice.pixmaps();
        QCOMPARE(lPixmaps.size(), 1);
        // The icon's left edge is at scaled(6), and it is centred with integer division: at scale
        // 1, y = 32 + (32 - 24) / 2 = 36.
        QCOMPARE(lPixmaps.first().rect.toRect(),
                 QRect(scaled(6.0f), oRow.top() + (nHeight - nIcon) / 2, nIcon, nIcon));
        // The expected image is the resource scaled the same way as the drawn one, smoothly and
        // ignoring aspect, since the comparison is pixel for pixel.
        const QImage oExpected =
            QPixmap(icon).scaled(nIcon, nIcon, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage();
        QVERIFY(lPixmaps.first().image == oExpected);

        const Drawn* pText = oDevice.text(text);
        QVERIFY(pText);
        // The text starts at scaled(36), right after the icon's left margin and width.
        QCOMPARE(int(pText->rect.x()), scaled(36.0f));
        QVERIFY(pText->rect.y() > oRow.top() && pText->rect.y() < oRow.bottom());
        // Unlike a ticked contact row, the hover fill covers the whole row rectangle, and only
        // when the mouse is over it.
        QCOMPARE(oDevice.filledWith(QColor(144, 255, 144, 64), oRow), hovered);
    }
};

// The moc output is included because the test class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestDirectoryModels)
#include "tst_directorymodels.moc"
