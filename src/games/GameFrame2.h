#pragma once
#include <QString>
#include <memory>

#include "games/GameFrameBase.h"
#include "games/logic/MatchBoard.h"

class QTimer;
class WordRun;

namespace games {
class MatchView;
}

// The word matching game "单词连线": boards of up to seven words and their
// meanings; each right link is drawn as a line, a complete board brings the next
// one, and the game is won when the lesson is used up.
class TGameFrame2 : public games::GameFrameBase {
    Q_OBJECT
public:
    TGameFrame2(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host, QWidget* parent = nullptr);
    ~TGameFrame2() override;

    const games::MatchBoard& board() const { return m_board; }
    games::MatchView& view() const { return *m_view; }
    WordRun& run() const { return *m_run; }
    int lessonSize() const { return m_lessonSize; }

private:
    void initialiseGame() override;
    void loadLesson() override;
    void iconsToggled(bool shown) override;
    void timeUp() override;
    void dealBoard();
    void onCellClicked(int n);
    void announceWin();
    void speakWord(const QString& word);

    std::unique_ptr<WordRun> m_run;    // WordTemp: the words not dealt yet
    std::unique_ptr<WordRun> m_sounds; // SoundTemp: every word of the lesson, for voicing
    games::MatchBoard m_board;
    bool m_randomOrder = true;
    int m_lessonSize = 0;
    games::MatchView* m_view = nullptr;
    QTimer* m_dealTimer = nullptr;
    QTimer* m_nextTimer = nullptr;
    QTimer* m_winTimer = nullptr;
};
