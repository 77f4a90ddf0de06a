#pragma once
#include <memory>

#include "app/ModuleFrame.h"
#include "review/logic/ReviewSession.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class ReviewStatsPage;

// "今日复习": the cards due today, least likely to be recalled first. A card shows its
// German (or its meaning), its recording plays, Space shows the answer and 1-4 or the
// four buttons grade it; in typing mode the German is typed and checked as the drills
// check it. Every grade is stored at once, so the learner may leave at any time.
class TReviewFrame : public ModuleFrame {
    Q_OBJECT
public:
    enum Page { CardPage = 0, EmptyPage = 1, StatsPage = 2 };

    TReviewFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                 QWidget* parent = nullptr);
    ~TReviewFrame() override;

    void startModule() override;
    void closeDown() override;
    bool handleMainWindowKey(QKeyEvent* e) override;

    int currentPage() const;
    review::ReviewSession* session() const { return m_session.get(); }

signals:
    // A recording was asked for (language 0 German, 1 Chinese) of the word shown.
    void voiced(int language, const QString& word);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* buildCardPage();
    void showCard();
    void showCounts();
    void reveal();
    void onTyped();
    void onGrade(review::Grade g);
    void speak(int language);
    void showStats();
    // The scheduler and the day's limits from the settings.
    void applySettings();
    void exportLog();
    bool typing() const;
    QByteArray recording(const review::CardWord& w, int language);

    std::unique_ptr<review::ReviewSession> m_session;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_countLabel = nullptr;
    QRadioButton* m_flipRadio = nullptr;
    QRadioButton* m_typeRadio = nullptr;
    QToolButton* m_statsButton = nullptr;
    QToolButton* m_exportButton = nullptr;
    QLabel* m_directionLabel = nullptr;
    QLabel* m_wordLabel = nullptr;
    QLabel* m_ipaLabel = nullptr;
    QLabel* m_meaningLabel = nullptr;
    QWidget* m_typingRow = nullptr;
    QLineEdit* m_answerEdit = nullptr;
    QLabel* m_answerMark = nullptr;
    QLabel* m_promptLabel = nullptr;
    QToolButton* m_speakButton = nullptr;
    QToolButton* m_showButton = nullptr;
    QToolButton* m_gradeButtons[4] = {};
    QLabel* m_emptyLabel = nullptr;
    ReviewStatsPage* m_stats = nullptr;
    QString m_recordingBook;                                    // the book whose lessons m_recordings holds
    QHash<QString, QPair<QByteArray, QByteArray>> m_recordings; // lesson|word -> German, Chinese
};
