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

    m_grid = new QTableView(page);
    m_gridModel = new WordGridModel(this);
    m_grid->setModel(m_gridModel);
    lesson::SetUpRecordGrid(m_grid);
    h->addWidget(m_grid, 10);

    lesson::BrowseFlow::Page p;
    p.controls = c;
    p.grid = m_grid;
    p.run = m_run.get();
    p.columnShares = {0.35, 0.15, 0.50};
    p.offWhilePlaying = {m_settingsBar};
    p.muteBox = m_muteBox;
    p.lesson = [this] { return m_lessonLabel->text(); };
    p.current = [this] {
        const WordRow w = m_run->current();
        return std::make_pair(w.danCi, w.meaningText());
    };
    p.loading = [this] { return m_loading; };
    p.active = [this] { return currentPage() == BrowsePage; };
    p.speak = [this](int language) { speak(language); };
    p.speakSoon = [this] { restart(m_speakTimer, 500); };
    p.cancelSpeak = [this] { m_speakTimer->stop(); };
    m_browse = new lesson::BrowseFlow(ctx(), host(), *this, std::move(p));
    connect(m_saveWordButton, &QPushButton::clicked, this, &TWordFrame01::popSaveMenu);
    return page;
}

void TWordFrame01::popSaveMenu() {
    host().popupSaveWordMenu(m_saveWordButton->mapToGlobal(QPoint(0, m_saveWordButton->height())));
}

FullScreenSource* TWordFrame01::fullScreenSource() {
    return m_browse->fullScreenSource();
}
