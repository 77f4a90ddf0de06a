// First memorisation: the browse page; its behaviour is the kit's browse flow.
#include "words/WordFrame01.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "lesson/ui/BrowseFlow.h"
#include "lesson/ui/BrowsePage.h"
#include "lesson/ui/WordWidgets.h"
#include "words/WordGridModel.h"

using namespace words;

QWidget* TWordFrame01::buildBrowsePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("BrowsePage"));
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(0, 0, 0, 0);

    const lesson::BrowseControls c = lesson::MakeBrowseControls(page);
    QFrame* left = c.panel;
    m_browseWord = c.text;
    m_browseWord->setFont(lesson::GermanFont(40, true));
    m_browseMeaning = c.translation;
    m_browseMeaning->setFont(lesson::ChineseFont(26));
    for (lesson::ClickLabel* l : {m_browseWord, m_browseMeaning})
        l->setMinimumHeight(60);
    m_browsePosition = c.position;
    m_fullScreenButton = c.fullScreen;
    m_saveWordButton = lesson::BrowseButton(left, "sBitBtn6", QStringLiteral("存到用户词库"));
    auto* buttons = new QGridLayout;
    buttons->addWidget(c.play, 0, 0);
    buttons->addWidget(c.stop, 0, 1);
    buttons->addWidget(c.prior, 0, 2);
    buttons->addWidget(c.next, 0, 3);
    buttons->addWidget(m_fullScreenButton, 1, 0);
    buttons->addWidget(m_saveWordButton, 1, 1, 1, 3);
    c.panelLayout->addLayout(buttons);
    h->addWidget(left, 11);

    m_gridModel = new WordGridModel(this);
    m_grid = lesson::MakeRecordGrid(page, m_gridModel);
    h->addWidget(m_grid, 10);

    const auto word = [this] {
        const WordRow w = m_run->current();
        return std::make_pair(w.danCi, w.meaningText());
    };
    m_browse = makeBrowseFlow(c, m_grid, *m_run, {0.35, 0.15, 0.50}, {m_settingsBar}, word, BrowsePage,
                              m_speakTimer, [this](int language) { speak(language); });
    connect(m_saveWordButton, &QPushButton::clicked, this, &TWordFrame01::popSaveMenu);
    return page;
}

void TWordFrame01::popSaveMenu() {
    host().popupSaveWordMenu(m_saveWordButton->mapToGlobal(QPoint(0, m_saveWordButton->height())));
}

FullScreenSource* TWordFrame01::fullScreenSource() {
    return m_browse->fullScreenSource();
}
