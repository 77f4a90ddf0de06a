// Sentence reading: the browse page; its behaviour is the kit's browse flow.
#include "sentences/TextFrame01.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "lesson/LessonRun.h"
#include "lesson/ui/BrowseFlow.h"
#include "lesson/ui/BrowsePage.h"
#include "lesson/ui/WordWidgets.h"
#include "sentences/SentenceGridModel.h"

using namespace sentences;

// Puts the controls from the kit on the page and hands them to a browse flow. The run, both bars
// and the speaking timer are passed on here, so they must be set up before this is called; m_run
// is dereferenced at once.
QWidget* TTextFrame01::buildBrowsePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("BrowsePage"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);

    // the sentence and its translation, large, above the buttons
    const lesson::BrowseControls c = lesson::MakeBrowseControls(page);
    m_browseSentence = c.text;
    m_browseMeaning = c.translation;
    for (lesson::ClickLabel* l : {m_browseSentence, m_browseMeaning}) {
        // a long sentence wraps inside the panel instead of widening the frame
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setMinimumHeight(50);
    }
    m_browsePosition = c.position;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QWidget* b :
         {static_cast<QWidget*>(c.play), static_cast<QWidget*>(c.pause), static_cast<QWidget*>(c.stop),
          static_cast<QWidget*>(c.prior), static_cast<QWidget*>(c.next), static_cast<QWidget*>(c.fullScreen)})
        buttons->addWidget(b);
    buttons->addStretch(1);
    c.panelLayout->addLayout(buttons);
    // The panel and the grid below share the height 3 to 2: of 500 pixels, about 300 go to the
    // panel, minimum sizes permitting.
    v->addWidget(c.panel, 3);

    m_gridModel = new SentenceGridModel(this);
    m_grid = lesson::MakeRecordGrid(page, m_gridModel);
    v->addWidget(m_grid, 2);

    // Reads the run's current row at each call, so the flow gets the texts of the row it stands on
    // then, not those from when the page was built.
    const auto sentence = [this] {
        const SentenceRow s = m_run->current();
        return std::make_pair(s.juZi, s.juYi);
    };
    m_browse = makeBrowseFlow(c, m_grid, *m_run, {0.5, 0.5}, {m_settingsBar, m_speedBox}, sentence,
                              BrowsePage, m_speakTimer, [this](int language) { speak(language); });
    return page;
}

// m_browse is null until buildBrowsePage has run, so the page must be built first.
FullScreenSource* TTextFrame01::fullScreenSource() {
    return m_browse->fullScreenSource();
}
