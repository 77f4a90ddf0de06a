// Word review: recall (uncover word and meaning, judge yourself).
#include "words/WordFrame02.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "store/WorkTable.h"
#include "words/logic/WordText.h"

using namespace words;

namespace {
const QString kRecallPrompt = QStringLiteral(" 提示:听发音回想单词，点击单词位置查看。");
} // namespace

QWidget* TWordFrame02::buildRecallPage()
{
    QVBoxLayout* v = nullptr;
    QWidget* page = newPage("RecallPage", &v);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    addCountLabels(top, page, QStringLiteral("HX_"), &HX_JSLabel, &HX_RecCount_Label);
    v->addLayout(top);

    auto* area = new QFrame(page);
    area->setObjectName(QStringLiteral("HX_DisplayPanel"));
    area->setFrameShape(QFrame::StyledPanel);
    area->setStyleSheet(QStringLiteral("#HX_DisplayPanel{background:white;} QLabel[cover=\"true\"]{background:#eef3f8;border:1px dashed #9fb3c8;}"));
    auto* av = new QVBoxLayout(area);
    HX_DispLabel = new ClickLabel(area);
    HX_DispLabel->setObjectName(QStringLiteral("HX_DispLabel"));
    HX_DispLabel->setFont(GermanFont(40, true));
    HX_RomanLabel = new ClickLabel(area);
    HX_RomanLabel->setObjectName(QStringLiteral("HX_RomanLabel"));
    HX_RomanLabel->setFont(GermanFont(20));
    HX_ChineseLabel = new ClickLabel(area);
    HX_ChineseLabel->setObjectName(QStringLiteral("HX_ChineseLabel"));
    HX_ChineseLabel->setFont(ChineseFont(26));
    for (ClickLabel* l : {HX_DispLabel, HX_RomanLabel, HX_ChineseLabel}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setCursor(Qt::PointingHandCursor);
        l->setProperty("cover", true);
        l->setToolTip(QStringLiteral("点击查看"));
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    av->addWidget(HX_DispLabel, 35);
    av->addWidget(HX_RomanLabel, 30);
    av->addWidget(HX_ChineseLabel, 35);
    v->addWidget(area, 1);
    connect(HX_DispLabel, &ClickLabel::clicked, this, [this] { onUncover(0); });
    connect(HX_RomanLabel, &ClickLabel::clicked, this, [this] { onUncover(1); });
    connect(HX_ChineseLabel, &ClickLabel::clicked, this, [this] { onUncover(2); });

    QHBoxLayout* bar = buildJudgeBar(page, v, {});
    sSpeedButton5 = BigButton("sSpeedButton5", QStringLiteral("存到用户词库"), page);
    bar->addWidget(sSpeedButton5);

    connect(sSpeedButton8, &QToolButton::clicked, this, &TWordFrame02::onRecallRight);
    connect(sSpeedButton9, &QToolButton::clicked, this, &TWordFrame02::onRecallWrong);
    connect(sSpeedButton10, &QToolButton::clicked, this, &TWordFrame02::onRecallNext);
    connect(sSpeedButton11, &QToolButton::clicked, this, &TWordFrame02::pressSpeak);
    connect(sSpeedButton5, &QToolButton::clicked, this, [this] {
        host().popupSaveWordMenu(sSpeedButton5->mapToGlobal(QPoint(0, sSpeedButton5->height())));
    });
    return page;
}

void TWordFrame02::recallShow()
{
    HX_DispLabel->clear();
    HX_RomanLabel->clear();
    HX_ChineseLabel->clear();
    counters(HX_JSLabel, HX_RecCount_Label);
    m_uncovered = 0;
    sLabel7->setText(kRecallPrompt);
    sPageControl2->setCurrentIndex(0);
    if (!m_run->isEmpty())
        pressSpeak();
}

void TWordFrame02::onUncover(int which)
{
    if (m_run->isEmpty() || currentPage() != RecallPage)
        return;
    if (which == 1) {
        HX_RomanLabel->setText(m_run->current().yinBiao);
        return;
    }
    ClickLabel* l = which == 0 ? HX_DispLabel : HX_ChineseLabel;
    const bool wasEmpty = l->text().isEmpty();
    if (which == 0)
        l->setText(m_run->current().danCi);
    else
        l->setText(m_run->current().meaningText());
    if (wasEmpty)
        ++m_uncovered;
    if (m_uncovered > 1 && sPageControl2->currentIndex() == 0) {
        sPageControl2->setCurrentIndex(1);
        sLabel7->setText(QStringLiteral(" 听到的与所想的是否正确吗？"));
    }
}

void TWordFrame02::onRecallRight()
{
    if (m_run->isEmpty())
        return;
    if (endOfRun(HX_JSLabel, HX_RecCount_Label,
                 QStringLiteral("在回想记忆中已经学习完，点击“确定”进入听选记忆功能学习，点击“取消”则重新开始回想记忆学习。"),
                 [this] { sSpeedButton2->click(); }))
        return;
    removeCurrentWord();
    sPageControl2->setCurrentIndex(0);
    sLabel7->setText(kRecallPrompt);
}

void TWordFrame02::onRecallWrong()
{
    if (m_run->isEmpty())
        return;
    sLabel7->setText(QStringLiteral("  请大声朗读三遍，并认真记忆！"));
    sPageControl2->setCurrentIndex(2);
    pressSpeak();
}

void TWordFrame02::onRecallNext()
{
    if (m_run->isEmpty())
        return;
    sPageControl2->setCurrentIndex(0);
    sLabel7->setText(kRecallPrompt);
    moveCurrentToEnd();
}
