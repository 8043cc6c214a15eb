/*
 * Lays out the window's top row at fixed pixel positions and shows the device list in it. The
 * constructor creates the controls as children of the window and connects no button clicks itself.
 * showRows rebuilds the list and selectRow then highlights a row, in that order, because a rebuild
 * drops the selection. Presses on the list and clicks on the logo are caught by the event filter
 * and passed on as signals, while the paint and show methods only change how buttons look.
 */
#include "tool/shell/main_header.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

#include "tool/widgets/plain_cell_delegate.h"
#include "tool/widgets/theme.h"

namespace {

constexpr int kDeviceRowHeight = 18;

QPushButton *smallButton(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Draws on a 40 by 40 canvas above a base line at y 36: the down arrow reaches from y 4 to its tip
// at 27, the up arrow from 32 to its tip at 9. The buttons show it scaled to 34 pixels.
QIcon arrowIcon(bool down)
{
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (down) {
        p.drawLine(20, 4, 20, 26);
        p.drawPolyline(QPolygonF({ { 10, 17 }, { 20, 27 }, { 30, 17 } }));
    } else {
        p.drawLine(20, 10, 20, 32);
        p.drawPolyline(QPolygonF({ { 10, 19 }, { 20, 9 }, { 30, 19 } }));
    }
    p.drawLine(6, 36, 34, 36);
    return QIcon(pm);
}

QString qs(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

MainHeader::MainHeader(QWidget *window)
    : QObject(window)
{
    m_logo = new QLabel(window);
    m_logo->setObjectName("IMG_Logo");
    m_logo->setGeometry(8, 8, 112, 96);
    m_logo->setPixmap(kxr::theme::logo(QSize(96, 96)));
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->installEventFilter(this); // a click opens the maker's web site

    // a table, not a tree: a tree view asks the X server where the pointer is on every paint,
    // and a new window's first paint waited for that answer
    m_devList = new QTableWidget(0, 6, window);
    m_devList->setObjectName("DevListGUI");
    m_devList->setGeometry(128, 8, 556, 96);
    m_devList->setHorizontalHeaderLabels(
        { tr("Device name"), tr("VID"), tr("PID"), tr("Firmware version"), tr("USB Connection"), QString() });
    // The widths add up to 526 of the list's 556 pixels. The last visible column, USB Connection,
    // is stretched over what remains, so its 100 is only a starting value.
    const int widths[] = { 200, 48, 48, 130, 100 };
    for (int i = 0; i < 5; ++i)
        m_devList->setColumnWidth(i, widths[i]);
    m_devList->setColumnHidden(5, true); // the row's index into DevListHID
    m_devList->verticalHeader()->hide();
    m_devList->verticalHeader()->setDefaultSectionSize(kDeviceRowHeight);
    m_devList->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_devList->horizontalHeader()->setHighlightSections(false);
    // A click on a column title neither selects the column nor asks for sorting.
    m_devList->horizontalHeader()->setSectionsClickable(false);
    m_devList->horizontalHeader()->setStretchLastSection(true);
    m_devList->setShowGrid(false);
    m_devList->setWordWrap(false);
    m_devList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_devList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_devList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting must stay off for showRows too: a sorted table may move a row as soon as one of its
    // cells is set, and the remaining cells would land in another row.
    m_devList->setSortingEnabled(false); // rows arrive sorted by name
    m_devList->viewport()->installEventFilter(this);
    m_devList->setItemDelegate(new PlainCellDelegate(QColor(0x0c, 0x8d, 0xce), Qt::white, m_devList));
    // over the list's lower right corner, only while a listed controller may not be opened
    m_btnFixAccess = new QPushButton(tr("Fix access"), window);
    m_btnFixAccess->setObjectName("btnFixAccess");
    // This comes to x 560, y 74 and leaves 8 pixels to the list's right edge and 6 to its bottom
    // edge.
    m_btnFixAccess->setGeometry(128 + 556 - 124, 8 + 96 - 30, 116, 24);
    m_btnFixAccess->setToolTip(tr("Install the udev rule that lets you open the controllers"));
    m_btnFixAccess->hide();

    // between the list and LOAD: the history is of the editors, whatever is connected
    m_btnUndo = smallButton("btnUndo", tr("UNDO"), window);
    m_btnUndo->setGeometry(692, 8, 76, 46);
    m_btnRedo = smallButton("btnRedo", tr("REDO"), window);
    m_btnRedo->setGeometry(692, 58, 76, 46);
    // EditCommands::refresh enables these two once the history has a step to take back or repeat.
    m_btnUndo->setEnabled(false);
    m_btnRedo->setEnabled(false);

    auto bigButton = [window](const char *name, const QString &text, bool down, int x) {
        auto *b = new QPushButton(arrowIcon(down), text, window);
        b->setObjectName(name);
        b->setGeometry(x, 8, 220, 96);
        b->setIconSize(QSize(34, 34));
        b->setFocusPolicy(Qt::NoFocus);
        kxr::theme::setFace(b, 14, true);
        kxr::theme::setButtonColours(b, QColor(0x25, 0x4d, 0x72), kxr::theme::kText, kxr::theme::kBlue);
        kxr::theme::setGradient(b);
        b->setEnabled(false); // nothing to load or save until a controller is connected
        return b;
    };
    m_btnRead = bigButton("btnRead_MK", tr("LOAD KXR DEVICE"), true, 776);
    m_btnWrite = bigButton("btnWrite_MK", tr("SAVE KXR DEVICE"), false, 1004);

    // The last column starts 8 pixels after the SAVE button ends at 1224. Paired buttons share its
    // 129 pixels: LITE covers 1232 to 1294 and PRO starts at 1297, which leaves a gap of 3.
    const int x = 1232;
    const int w = 129;
    m_btnLite = smallButton("Btn_GUI_Lite", tr("LITE"), window);
    m_btnLite->setGeometry(x, 8, w / 2 - 2, 22);
    m_btnPro = smallButton("Btn_GUI_Pro", tr("PRO"), window);
    m_btnPro->setGeometry(x + w / 2 + 1, 8, w / 2 - 1, 22);
    m_btnHelp = smallButton("BtnOnlineHelp", tr("HELP"), window);
    m_btnHelp->setGeometry(x, 33, w / 2 - 2, 22);
    m_btnHints = smallButton("BTN_GUI_Hints", tr("HINTS"), window);
    m_btnHints->setGeometry(x + w / 2 + 1, 33, w / 2 - 1, 22);
    m_btnHintsOff = smallButton("BTN_GUI_Hints_OFF", tr("HINTS OFF"), window);
    // Both hint buttons occupy the same place, so just one may be visible at a time; showHintsOn
    // switches between them.
    m_btnHintsOff->setGeometry(m_btnHints->geometry());
    m_btnHintsOff->hide();
    m_btnDebug = smallButton("Btn_GUI_Debug", tr("DEBUG"), window);
    m_btnDebug->setGeometry(x, 58, w, 22);
    m_btnShot = smallButton("BTN_GUI_Shot", tr("SHOT"), window);
    m_btnShot->setGeometry(x, 83, w, 21);
}

bool MainHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_devList->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        // The event comes from the viewport, so its position is already in the coordinates itemAt
        // expects. A press below the last row finds no item and is reported as row -1.
        const QTableWidgetItem *item = m_devList->itemAt(me->pos());
        emit deviceListPressed(me->button(), item ? item->row() : -1);
        // The signal goes out before the table sees the press. A left press then continues to the
        // table, which makes its own selection; a right press ends here, so it can't select the
        // row under the pointer.
        return me->button() == Qt::RightButton; // the right button only deselects
    }
    if (watched == m_logo && event->type() == QEvent::MouseButtonRelease) {
        emit logoClicked();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Rows appear in the order given, so a position in the list is also a position in rows. That
// differs from row.index, which points into interfaces: the first line may well carry index 3.
// Both vectors must therefore belong together, with each index inside interfaces. An empty rows
// leaves an empty list and hides the Fix access button.
void MainHeader::showRows(const std::vector<kxr::DeviceRow> &rows, const std::vector<kxr::HidDeviceInfo> &interfaces)
{
    m_devList->setRowCount(0);
    bool anyDenied = false;
    for (const auto &row : rows) {
        const bool denied = interfaces[static_cast<std::size_t>(row.index)].permissionDenied;
        anyDenied = anyDenied || denied;
        // the name stays the row's own: only what the list shows says why it does not connect
        const QString cells[] = { denied ? tr("%1 (no access)").arg(qs(row.name)) : qs(row.name), qs(row.vid),
            qs(row.pid), qs(row.firmware), qs(row.connection), QString::number(row.index) };
        // Missing access takes precedence: a row that is both denied and not supported appears in
        // orange, not grey.
        const QColor text = denied ? QColor(232, 160, 60)
            : row.notSupported()   ? QColor(130, 130, 130)
                                   : QColor(240, 240, 240);
        const int r = m_devList->rowCount();
        m_devList->insertRow(r);
        for (int c = 0; c < 6; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setForeground(text);
            if (denied && c < 5)
                item->setToolTip(tr("You may not open this controller yet: use Fix access."));
            // The table takes ownership of the item and deletes it when the next rebuild sets the
            // row count to 0.
            m_devList->setItem(r, c, item);
        }
    }
    m_btnFixAccess->setVisible(anyDenied);
    // The button and the list are overlapping siblings, so it is raised to stay on top and
    // clickable.
    if (anyDenied)
        m_btnFixAccess->raise();
}

// A position outside the list, such as -1 for no connection, leaves the selection as it is.
// Selecting from code involves no mouse press, so deviceListPressed isn't emitted.
void MainHeader::selectRow(int row)
{
    if (row >= 0 && row < m_devList->rowCount())
        m_devList->setCurrentCell(row, 0);
}

// One of the pair is red at any time: false paints PRO red and LITE blue.
void MainHeader::paintViewButtons(bool liteRed)
{
    const auto paint = [](QPushButton *b, bool red) {
        if (red)
            kxr::theme::setButtonColours(b, QColor(0xc8, 0x28, 0x28), kxr::theme::kText, QColor(0xe0, 0x50, 0x50));
        else
            kxr::theme::setButtonColours(b, kxr::theme::kBlue, kxr::theme::kText, QColor(0x3a, 0x8a, 0xd0));
    };
    paint(m_btnLite, liteRed);
    paint(m_btnPro, !liteRed);
}

void MainHeader::paintDebugButton(bool debug)
{
    kxr::theme::setButtonColours(m_btnDebug, debug ? QColor(0xc8, 0x28, 0x28) : kxr::theme::kBlue, kxr::theme::kText);
}

// The visible button names the opposite of the state: HINTS OFF is offered while hints are on, and
// HINTS while they are off.
void MainHeader::showHintsOn(bool on)
{
    m_btnHints->setVisible(!on);
    m_btnHintsOff->setVisible(on);
}
