#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>
#include <memory>

#include "games/GameFrameBase.h"
#include "games/logic/PuzzleBoard.h"

class QTimer;
class WordRun;

namespace games {
class PuzzleView;
}

// The picture puzzle "单词拆图": 15 words and their meanings scattered over 30
// cells that cover a picture; each matched pair uncovers part of it, against the
// clock.
class TGameFrame1 : public games::GameFrameBase {
    Q_OBJECT
public:
    TGameFrame1(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host, QWidget* parent = nullptr);
    ~TGameFrame1() override;

    const games::PuzzleBoard& board() const { return m_board; }
    games::PuzzleView& view() const { return *m_view; }
    WordRun& run() const { return *m_run; }

private:
    void initialiseGame() override;
    void loadLesson() override;
    void iconsToggled(bool shown) override;
    void timeUp() override;
    void dealBoard();
    void onCellClicked(int n);
    void announceWin();
    QByteArray soundOf(const QString& displayWord) const;

    struct Voice {
        QString word; // display form
        QByteArray sound;
    };

    std::unique_ptr<WordRun> m_run;
    games::PuzzleBoard m_board;
    games::PuzzleLesson m_lesson;
    QVector<Voice> m_voices;
    bool m_loaded = false;
    games::PuzzleView* m_view = nullptr;
    QTimer* m_dealTimer = nullptr;
    QTimer* m_winTimer = nullptr;
};
