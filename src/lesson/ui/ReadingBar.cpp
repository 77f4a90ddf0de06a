/*
 * Builds the controls of the reading-settings bar and hands them back as a plain struct of
 * pointers. Both layout functions start from makeControls(), then place the controls in a row or a
 * grid and return the struct. Widgets are created as children of the given parent, so the struct
 * owns nothing. The speed slider is wired separately by WireSpeedSlider(), which splits its
 * changes into an immediate and a stored path.
 */
#include "lesson/ui/ReadingBar.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

#include "lesson/ui/WordWidgets.h"

namespace lesson {

namespace {

QSpinBox* spinBox(QWidget* parent, const char* name, int max) {
    auto* sp = new QSpinBox(parent);
    sp->setObjectName(QString::fromLatin1(name));
    // The range starts at 1, so a new box shows 1, not 0; a count or pause of zero cannot be
    // entered.
    sp->setRange(1, max);
    return sp;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(ChineseFont(13));
    return b;
}

ReadingBar makeControls(QWidget* parent, const ReadingBarSpec& spec) {
    ReadingBar r;
    r.germanCountCaption = Caption(QStringLiteral("外语发音次数:"), parent);
    r.germanCountCaption->setObjectName(QStringLiteral("sLabel2"));
    r.germanCount = spinBox(parent, "sSpinEdit1", spec.maxCount);
    r.chineseCount = spinBox(parent, "sSpinEdit2", spec.maxCount);
    r.pause = spinBox(parent, "sSpinEdit3", spec.maxPause);
    r.speakChinese = checkBox(parent, "sCheckBox1", QStringLiteral("汉语发音"));
    r.randomOrder = checkBox(parent, "sCheckBox2", QStringLiteral("随机顺序"));
    r.third = checkBox(parent, spec.thirdName, spec.thirdCaption);
    r.speed = MakeSpeedSlider(parent);
    return r;
}

} // namespace

QSlider* MakeSpeedSlider(QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QStringLiteral("sTrackBar1"));
    s->setRange(-50, 50);
    s->setFixedWidth(90);
    return s;
}

void WireSpeedSlider(QSlider* slider, QObject* context, std::function<void(int)> live,
                     std::function<void(int)> store) {
    // Both callbacks are copied into the lambdas and outlive this call; the connections end with
    // `context`. A setValue() from code takes this path too and is stored at once, so callers that
    // load settings must guard their callbacks.
    QObject::connect(slider, &QSlider::valueChanged, context, [slider, live, store](int value) {
        live(value);
        if (!slider->isSliderDown())
            store(value);
    });
    // Needed because the steps of a drag skip `store` above: dragging from 0 to 20 sends the
    // values passed to `live`, then stores 20 once on release.
    QObject::connect(slider, &QSlider::sliderReleased, context, [slider, store] { store(slider->value()); });
}

ReadingBar MakeReadingRow(QWidget* parent, QBoxLayout* row, const ReadingBarSpec& spec) {
    ReadingBar r = makeControls(parent, spec);
    row->addWidget(r.germanCountCaption);
    row->addWidget(r.germanCount);
    row->addWidget(Caption(QStringLiteral("汉语发音次数:"), parent));
    row->addWidget(r.chineseCount);
    row->addWidget(Caption(spec.pauseCaption, parent));
    row->addWidget(r.pause);
    row->addWidget(r.speakChinese);
    row->addWidget(r.randomOrder);
    row->addWidget(r.third);
    return r;
}

ReadingBar MakeReadingGrid(QWidget* parent, QGridLayout* grid, const ReadingBarSpec& spec) {
    ReadingBar r = makeControls(parent, spec);
    for (QSpinBox* s : {r.germanCount, r.chineseCount, r.pause})
        s->setFixedWidth(58);
    // the option column keeps the window's own font and a full-width, ticked slider
    for (QCheckBox* b : {r.speakChinese, r.randomOrder, r.third})
        b->setFont(QFont());
    // MakeSpeedSlider() fixed the width at 90, which sets minimum and maximum alike; both must be
    // lifted before a layout can stretch the slider.
    r.speed->setMinimumWidth(0);
    r.speed->setMaximumWidth(QWIDGETSIZE_MAX);
    r.speed->setTickInterval(10);
    r.speed->setTickPosition(QSlider::TicksBelow);
    grid->addWidget(r.germanCountCaption, 0, 0);
    grid->addWidget(r.germanCount, 0, 1);
    grid->addWidget(Caption(QStringLiteral("汉语发音次数:"), parent), 1, 0);
    grid->addWidget(r.chineseCount, 1, 1);
    grid->addWidget(Caption(spec.pauseCaption, parent), 2, 0);
    grid->addWidget(r.pause, 2, 1);
    return r;
}

} // namespace lesson
