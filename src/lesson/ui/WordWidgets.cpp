/*
 * Supplies the small widgets and drawing helpers that word pages are put together from: a label
 * that reports clicks, a three-state button, a row of letter keys, a word panel and two judgement
 * marks. They depend little on one another; what the text widgets share is the pair of font
 * functions, which pass the request on to the shell's font table. The builder functions return
 * widgets owned by the parent they are given, while the marks are painted afresh on each call.
 */
#include "lesson/ui/WordWidgets.h"

#include "app/Fonts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace lesson {

// One font table for the program: the shell's.
QFont GermanFont(int pixelSize, bool bold) {
    return vkfont::german(pixelSize, bold);
}

QFont ChineseFont(int pixelSize, bool bold) {
    return vkfont::chinese(pixelSize, bold);
}

// A click counts on release, with the left button let go inside the label; dragging off before
// letting go cancels it. Qt sends a release after both presses of a double-click, so the receiver
// gets clicked, doubleClicked, clicked and must cope with the single clicks around the double one.
void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* e) {
    QLabel::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit doubleClicked();
}

ModeButton::ModeButton(const QString& caption, QWidget* parent) : QToolButton(parent) {
    setText(caption);
    setFont(ChineseFont(14, true));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setMinimumSize(96, 34);
    setImageIndex(0);
}

// The index is stored as given and only the style lookup is limited to 0..2: 5 gets the look of 2,
// while imageIndex() and the property still say 5.
void ModeButton::setImageIndex(int index) {
    m_index = index;
    static const char* styles[] = {
        "QToolButton{background:#e8eef4;border:1px solid #9fb3c8;border-radius:4px;padding:4px "
        "10px;color:#1d3550;}",
        "QToolButton{background:#2f6fb0;border:1px solid #1d4f86;border-radius:4px;padding:4px "
        "10px;color:white;}",
        "QToolButton{background:#dff2df;border:1px solid #6aa86a;border-radius:4px;padding:4px "
        "10px;color:#1f5a1f;}",
    };
    setStyleSheet(QString::fromLatin1(styles[qBound(0, index, 2)]));
    setProperty("imageIndex", index);
}

UmlautBar::UmlautBar(QLineEdit* target, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UmlautBar"));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(3);
    const QString letters = QStringLiteral("äöüßÄÖÜ");
    for (const QChar ch : letters) {
        auto* b = new QToolButton(this);
        b->setText(QString(ch));
        // The name ends in the letter's code in hexadecimal: ä is U+00E4, so its button is
        // Umlaut_e4. This keeps the names plain ASCII.
        b->setObjectName(QStringLiteral("Umlaut_") + QString::number(ch.unicode(), 16));
        b->setFont(GermanFont(15));
        b->setMinimumSize(30, 28);
        b->setFocusPolicy(Qt::NoFocus); // the input keeps the focus and the cursor
        b->setToolTip(QStringLiteral("输入 ") + QString(ch));
        // With target as the context object, Qt drops the connection when the input box is
        // destroyed, so the captured pointer is not used after that. insert() types at the cursor
        // and replaces a selection.
        connect(b, &QToolButton::clicked, target, [target, ch] {
            target->insert(QString(ch));
            // The button takes no focus itself, but the input may not have had it before the
            // click.
            target->setFocus();
        });
        lay->addWidget(b);
    }
    lay->addStretch(1);
}

QLabel* Caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(ChineseFont(13));
    return l;
}

QToolButton* BigButton(const char* name, const QString& text, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setFont(ChineseFont(15, true));
    b->setMinimumSize(110, 36);
    return b;
}

// The caller makes the three labels and keeps filling them; from here on the frame is their parent
// and destroys them. The name also serves as the style selector, so the white background applies
// to the frame and must be a valid identifier there.
QFrame* WordDisplay(QWidget* parent, const QString& name, QLabel* disp, QLabel* roman, QLabel* chinese) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    f->setStyleSheet(QStringLiteral("#%1{background:white;}").arg(name));
    auto* v = new QVBoxLayout(f);
    for (QLabel* l : {disp, roman, chinese}) {
        l->setParent(f);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        // With the size hints ignored, a long text cannot push the other rows aside: the stretch
        // factors alone share the height. Of 300 free pixels the rows get 105, 90 and 105.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    v->addWidget(disp, 35);
    v->addWidget(roman, 30);
    v->addWidget(chinese, 35);
    return f;
}

namespace {
// a transparent square with one stroke drawn by draw()
QPixmap markPixmap(int size, const QPen& pen, const std::function<void(QPainter&)>& draw) {
    QPixmap pm(size, size);
    // A new QPixmap has undefined content, so it is cleared before the stroke is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen);
    draw(p);
    return pm;
}
} // namespace

// Coordinates are fractions of the size, so the tick scales. At 48 the pen is 6 wide and the
// corner lies at (20.16, 37.44). Both strokes form one path, because the round join applies only
// within a path.
QPixmap TickPixmap(int size) {
    return markPixmap(size, QPen(QColor(30, 150, 60), size / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
                      [size](QPainter& p) {
                          QPainterPath path;
                          path.moveTo(size * 0.18, size * 0.55);
                          path.lineTo(size * 0.42, size * 0.78);
                          path.lineTo(size * 0.84, size * 0.24);
                          p.drawPath(path);
                      });
}

// At 48 the strokes run between 10.56 and 37.44; the round caps add half the pen width, 3 pixels,
// and still stay inside the square.
QPixmap CrossPixmap(int size) {
    return markPixmap(size, QPen(QColor(210, 40, 40), size / 8.0, Qt::SolidLine, Qt::RoundCap),
                      [size](QPainter& p) {
                          p.drawLine(QPointF(size * 0.22, size * 0.22), QPointF(size * 0.78, size * 0.78));
                          p.drawLine(QPointF(size * 0.78, size * 0.22), QPointF(size * 0.22, size * 0.78));
                      });
}

} // namespace lesson
