/*
 * Builds a black, frameless window that mirrors the current entry of a module and passes clicks
 * and keys back to it. The widgets are made once in the constructor; showFor() stores the module,
 * and the button and menu handlers ask source() anew and do nothing when it returns null. Texts
 * are pulled from the source in showEvent() and pushed in through mirror() afterwards. Whether
 * autoplay runs is known to AppContext, whose signal switches the menu items. The panels are
 * placed by hand in layoutPanels().
 */
#include "app/FullScreenForm.h"

#include "app/AppContext.h"
#include "app/Fonts.h"
#include "lesson/LessonText.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

static QIcon speakerIcon() {
    const int s = 44;
    // 88 by 88 real pixels at ratio 2, so the drawing below uses coordinates from 0 to 44. The
    // ratio has to be set before the painter is opened on the pixmap.
    QPixmap pm(s * 2, s * 2);
    pm.setDevicePixelRatio(2.0);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPolygonF body;
    body << QPointF(6, 16) << QPointF(14, 16) << QPointF(24, 7) << QPointF(24, 37) << QPointF(14, 28)
         << QPointF(6, 28);
    p.drawPolygon(body);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree: the arc starts at -60 degrees and spans 120, so
    // it ends at +60 and bulges to the right.
    p.drawArc(QRectF(18, 14, 14, 16), -60 * 16, 120 * 16);
    p.drawArc(QRectF(16, 8, 24, 28), -60 * 16, 120 * 16);
    return QIcon(pm);
}

static void blackPanel(QWidget* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    // Without this a plain child widget leaves its background unpainted and the black Window
    // colour set below would have no effect.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Button, Qt::black);
    w->setPalette(p);
}

// Qt::Window makes this a top-level window although it has a parent; the parent still owns it.
TFullScreenForm::TFullScreenForm(AppContext& ctx, std::function<FullScreenSource*(ModuleFrame*)> sourceOf,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_ctx(ctx),
      m_sourceOf(std::move(sourceOf)) {
    setObjectName(QStringLiteral("TFullScreenForm"));
    setWindowTitle(QStringLiteral("全屏"));
    blackPanel(this, "TFullScreenForm");
    m_work = new QWidget(this);
    blackPanel(m_work, "WorkPanel");
    m_lessonPanel = new QWidget(m_work);
    blackPanel(m_lessonPanel, "LessonPanel");
    m_learnPanel = new QWidget(m_work);
    blackPanel(m_learnPanel, "LearnPanel");
    m_chinesePanel = new QWidget(m_work);
    blackPanel(m_chinesePanel, "ChinesePanel");
    m_ctrlPanel = new QWidget(m_work);
    blackPanel(m_ctrlPanel, "CtrlPanel");

    m_lesson = new QLabel(m_lessonPanel);
    blackPanel(m_lesson, "LessonLabel");
    m_lesson->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lesson->setFont(vkfont::chinese(16));
    m_disp = new QLabel(m_learnPanel);
    blackPanel(m_disp, "LL_DispLabel");
    m_disp->setWordWrap(true);
    m_disp->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_chinese = new QLabel(m_chinesePanel);
    blackPanel(m_chinese, "LL_ChineseLabel");
    m_chinese->setWordWrap(true);
    m_chinese->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_ctrlGroup = new QWidget(m_ctrlPanel);
    blackPanel(m_ctrlGroup, "CtrlGroup");
    // The height is the 79-pixel button plus the 2-pixel margins above and below. The middle panel
    // gets the width left over: 280 - 2 * 79 = 122.
    m_ctrlGroup->setFixedSize(280, 83);
    m_prior = new QToolButton(m_ctrlGroup);
    m_prior->setObjectName(QStringLiteral("sSpeedButton2"));
    m_prior->setText(QStringLiteral("<"));
    m_next = new QToolButton(m_ctrlGroup);
    m_next->setObjectName(QStringLiteral("sSpeedButton3"));
    m_next->setText(QStringLiteral(">"));
    for (QToolButton* b : {m_prior, m_next}) {
        b->setFixedSize(79, 79);
        b->setFont(vkfont::chinese(73, true));
        b->setAutoRaise(true);
        b->setStyleSheet(QStringLiteral("QToolButton { color: white; background: black; border: none; }"
                                        "QToolButton:hover { color: #ffd75e; }"));
        // Keeps the keyboard focus on the form. A focused button would take Space for itself
        // before keyPressEvent() saw it.
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto* middle = new QWidget(m_ctrlGroup);
    blackPanel(middle, "MiddlePanel");
    m_speak = new QToolButton(middle);
    m_speak->setObjectName(QStringLiteral("sSpeedButton1"));
    m_speak->setIcon(speakerIcon());
    m_speak->setIconSize(QSize(44, 44));
    m_speak->setToolTip(QStringLiteral("发音"));
    m_speak->setAutoRaise(true);
    m_speak->setFocusPolicy(Qt::NoFocus);
    m_speak->setStyleSheet(QStringLiteral("QToolButton { background: black; border: none; }"));
    m_counter = new QLabel(middle);
    blackPanel(m_counter, "LL_JLabel");
    m_counter->setAlignment(Qt::AlignCenter);
    QFont cf = vkfont::german(19);
    // Replaces the families only; the pixel size and the hinting preference stay as german() set
    // them.
    cf.setFamilies(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    m_counter->setFont(cf);
    auto* mlay = new QVBoxLayout(middle);
    mlay->setContentsMargins(0, 0, 0, 0);
    mlay->setSpacing(0);
    mlay->addWidget(m_speak, 0, Qt::AlignHCenter);
    mlay->addWidget(m_counter);
    auto* glay = new QHBoxLayout(m_ctrlGroup);
    glay->setContentsMargins(0, 2, 0, 2);
    glay->setSpacing(0);
    glay->addWidget(m_prior);
    glay->addWidget(middle, 1);
    glay->addWidget(m_next);

    connect(m_speak, &QToolButton::clicked, this, &TFullScreenForm::speakClick);
    connect(m_prior, &QToolButton::clicked, this, &TFullScreenForm::priorClick);
    connect(m_next, &QToolButton::clicked, this, &TFullScreenForm::nextClick);

    // PopupMenu_FullScreen on every panel and label.
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu_FullScreen"));
    m_popup->setFont(vkfont::chinese(14));
    m_autoPlay = m_popup->addAction(QStringLiteral("自动播放"));
    m_autoPlay->setObjectName(QStringLiteral("FullScreen_Menu_AutoPlay"));
    m_stop = m_popup->addAction(QStringLiteral("停止播放"));
    m_stop->setObjectName(QStringLiteral("FullScreen_Menu_Stop"));
    m_popup->addSeparator()->setObjectName(QStringLiteral("FullScreen_Menu_Line01"));
    m_selectLesson = m_popup->addAction(QStringLiteral("选择课程"));
    m_selectLesson->setObjectName(QStringLiteral("SelectLesson"));
    m_selectLesson->setEnabled(false); // until a catalogue job has finished
    m_popup->addSeparator()->setObjectName(QStringLiteral("FullScreen_Menu_Line02"));
    m_esc = m_popup->addAction(QStringLiteral("返回(ESC)"));
    m_esc->setObjectName(QStringLiteral("FullScreen_Menu_ESC"));
    connect(m_autoPlay, &QAction::triggered, this, &TFullScreenForm::autoPlayClick);
    connect(m_stop, &QAction::triggered, this, &TFullScreenForm::stopPlayback);
    connect(m_esc, &QAction::triggered, this, &TFullScreenForm::escClick);

    // Finds the descendants that exist at this moment, at any depth, so the loop has to come after
    // the last widget is created. One added later would have neither the context menu nor the
    // double click.
    const QList<QWidget*> all = findChildren<QWidget*>() << this;
    for (QWidget* w : all) {
        if (qobject_cast<QMenu*>(w))
            continue;
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position arrives in the coordinates of the widget clicked, while popup() wants
        // screen coordinates.
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& pos) { m_popup->popup(w->mapToGlobal(pos)); });
        // The form is left out because it handles its own double click in mouseDoubleClickEvent().
        if (w != this)
            w->installEventFilter(this);
    }
    connect(&m_ctx, &AppContext::autoPlayRunningChanged, this, &TFullScreenForm::autoPlayChanged);
    // The signal reports changes only, so the state at this point has to be fetched once.
    autoPlayChanged(m_ctx.autoPlayRunning());
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TFullScreenForm::applicationStateChanged);
}

TFullScreenForm::~TFullScreenForm() {
    detachLessonMenu(); // the catalogue menu belongs to the main window
}

// Null before the first showFor(), without a callback, or when the callback returns null for the
// module. Callers have to test the result each time, since the answer can change between two
// calls.
FullScreenSource* TFullScreenForm::source() const {
    if (!m_module || !m_sourceOf)
        return nullptr;
    return m_sourceOf(m_module);
}

// Whenever the program is deactivated or comes back while the window shows, the
// window is the one to take the keys.
void TFullScreenForm::applicationStateChanged(Qt::ApplicationState state) {
    if (!isVisible() || state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden)
        return;
    // Put off until control is back in the event loop. The window may have been closed by then,
    // hence the second visibility test; with this as context the call is dropped if the form is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        raise();
        activateWindow();
        setFocus();
    });
}

bool TFullScreenForm::running() const {
    return m_ctx.autoPlayRunning();
}

// The module has to be stored before show(), because showEvent() reads its texts through source().
// The whole screen geometry is used, not the available part, so the window also covers the area of
// a task bar.
void TFullScreenForm::showFor(ModuleFrame& module) {
    m_module = &module; // mirrored and steered only when the shell's rule allows it (source())
    if (const QScreen* scr = QGuiApplication::primaryScreen())
        setGeometry(scr->geometry());
    show();
    raise();
    activateWindow();
    setFocus();
}

void TFullScreenForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    m_disp->setFont(vkfont::german(37));
    m_chinese->setFont(vkfont::chinese(37));
    // Without a source the labels keep the texts they had.
    if (FullScreenSource* s = source()) {
        m_lesson->setText(s->lessonText().trimmed());
        m_disp->setText(s->displayText().trimmed());
        m_chinese->setText(s->meaningText().trimmed());
        m_counter->setText(lesson::PositionText(s->recNo(), s->recordCount()));
    }
    autoPlayChanged(running());
    layoutPanels();
}

// The lesson text is not among the arguments and is fetched from the source; without one the old
// lesson text stays while the other three labels still change.
void TFullScreenForm::mirror(const QString& display, const QString& meaning, int recNo, int count) {
    m_disp->setText(display.trimmed());
    m_chinese->setText(meaning.trimmed());
    m_counter->setText(lesson::PositionText(recNo, count));
    if (FullScreenSource* s = source())
        m_lesson->setText(s->lessonText().trimmed());
}

void TFullScreenForm::autoPlayChanged(bool on) {
    m_autoPlay->setEnabled(!on);
    m_stop->setEnabled(on);
}

// A null menu disables the item again. The menu is only attached here, not owned.
void TFullScreenForm::setLessonMenu(QMenu* menu) {
    m_selectLesson->setMenu(menu);
    m_selectLesson->setEnabled(menu != nullptr);
}

// Unlike setLessonMenu(nullptr), this leaves the enabled state of the item alone.
void TFullScreenForm::detachLessonMenu() {
    m_selectLesson->setMenu(nullptr);
}

void TFullScreenForm::speakClick() {
    if (FullScreenSource* s = source())
        s->speakCurrent();
}

void TFullScreenForm::priorClick() {
    FullScreenSource* s = source();
    if (!s)
        return;
    // Autoplay is stopped first, so that the step is made with playback at rest.
    if (running())
        s->clickStop();
    s->clickPrior();
}

void TFullScreenForm::nextClick() {
    FullScreenSource* s = source();
    if (!s)
        return;
    if (running())
        s->clickStop();
    // recNo() counts from 1: at 9 of 10 this goes on to 10, at 10 of 10 it goes to the first row.
    if (s->recNo() < s->recordCount())
        s->clickNext();
    else
        s->goFirst(); // ">" on the last row starts again at the first
}

void TFullScreenForm::autoPlayClick() {
    FullScreenSource* s = source();
    if (!s)
        return;
    s->clickPlay();
    // Set at once, without waiting for autoPlayRunningChanged; a later signal overrides it.
    m_autoPlay->setEnabled(false);
    m_stop->setEnabled(true);
}

void TFullScreenForm::stopPlayback() {
    FullScreenSource* s = source();
    if (!s)
        return;
    // With nothing playing the source is not touched, but the menu items are still put back to
    // their idle state.
    if (running())
        s->clickStop();
    m_autoPlay->setEnabled(true);
    m_stop->setEnabled(false);
}

// The menu item closes the window only while there is a source; the Escape key and a double click
// do not ask for one.
void TFullScreenForm::escClick() {
    if (source())
        close();
}

// Keys press the buttons through click(), so they take the same path as the mouse, including the
// stop of a running autoplay.
void TFullScreenForm::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
    case Qt::Key_Left:
        m_next->click();
        return;
    case Qt::Key_Space:
        // During autoplay Space is consumed without any effect.
        if (!running())
            m_speak->click();
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void TFullScreenForm::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

bool TFullScreenForm::eventFilter(QObject* o, QEvent* e) {
    // Two quick clicks on a button arrive as a double click, so buttons are exempt: stepping fast
    // must not close the window. Returning true ends the event here, before it can travel on to
    // the parent widgets.
    if (e->type() == QEvent::MouseButtonDblClick && !qobject_cast<QToolButton*>(o)) {
        close();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void TFullScreenForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutPanels();
}

// The lesson strip takes 36 pixels at the top and the controls 85 at the bottom; the learning text
// gets half of the height without the strip, the Chinese text the remainder. For a height of 1080
// that is 522 and 1080 - 85 - 36 - 522 = 437. In a very low window the remainder would be
// negative, so it is held at 0.
void TFullScreenForm::layoutPanels() {
    const int w = width(), h = height();
    m_work->setGeometry(0, 0, w, h);
    const int learnH = int(std::lround((h - 36) * 0.5));
    m_lessonPanel->setGeometry(0, 0, w, 36);
    m_learnPanel->setGeometry(0, 36, w, learnH);
    m_ctrlPanel->setGeometry(0, h - 85, w, 85);
    m_chinesePanel->setGeometry(0, 36 + learnH, w, qMax(0, h - 85 - 36 - learnH));
    m_lesson->setGeometry(0, 0, qMax(0, w - 20), 36);
    m_disp->setGeometry(20, 0, qMax(0, w - 40), learnH);
    // Reads the height of the panel, which therefore has to be placed before its label.
    m_chinese->setGeometry(20, 0, qMax(0, w - 40), m_chinesePanel->height());
    // Centred: at a width of 1920 the group starts at (1920 - 280) / 2 = 820. The 1 splits the two
    // pixels between the 85-pixel panel and the 83-pixel group.
    m_ctrlGroup->move(int(std::lround((w - m_ctrlGroup->width()) / 2.0)), 1);
}
