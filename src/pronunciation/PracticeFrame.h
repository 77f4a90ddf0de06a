#pragma once
#include "app/ModuleFrame.h"
#include "pronunciation/logic/AttemptScoring.h"
#include "pronunciation/logic/PronunciationContent.h"

#include <QByteArray>
#include <QString>

class QLabel;
class QToolButton;

namespace lesson {
class RecordingBar;
}

namespace pronunciation {

// What the alphabet and the phonetic symbols share: the Foreign_Voice content, the
// recording bar with its comparison panel, "朗 读", the current letter or symbol and
// its model sound, and the score of each recording against that model.
class PracticeFrame : public ModuleFrame {
    Q_OBJECT
public:
    PracticeFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host, QWidget* parent);
    ~PracticeFrame() override;

    void startModule() override;
    void closeDown() override;
    void onSkinChanged(int scheme) override;

    QString current() const { return m_current; }
    lesson::RecordingBar* recordingBar() const { return m_bar; }
    AttemptScoring& scoring() { return m_scoring; }

protected:
    // Plays `key` again: the model is stopped, the panels cleared as the choice asks
    // (the same key again keeps the recording), and `key` made current.
    void choose(const QString& key);
    // The current key's model: played on slot 1, drawn in the upper panel, scored against.
    void playModel(const QByteArray& fileImage);
    // Forgets the current key (and so the model a recording would be scored against).
    void forgetCurrent();
    // "朗 读" with a current key: play it again and show its last picture at once.
    virtual void replay() = 0;
    QToolButton* readButton() const { return m_readButton; }
    PronunciationContent& content() { return m_content; }
    // Shown above the module when the content database is missing or damaged.
    QLabel* problemLabel() const { return m_problem; }

private:
    void applyColours();
    void onRecordingReady();
    void onScored(const SimilarityScore& score);

    PronunciationContent m_content;
    lesson::RecordingBar* m_bar;
    QToolButton* m_readButton; // "朗 读"
    QLabel* m_problem;
    AttemptScoring m_scoring;
    QString m_current;
    QByteArray m_model; // the current key's model sound (file image)
};

} // namespace pronunciation
