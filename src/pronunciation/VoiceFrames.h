#pragma once
#include "pronunciation/PracticeFrame.h"

#include <QVector>

class QLabel;
class QRadioButton;
class QTableWidget;
class QTextBrowser;

namespace pronunciation {

// "德语字母": the 30 letters, each line as three buttons (capital, small, name); any of
// them plays the line's model recording on slot 1.
class TVoiceFrame2 : public PracticeFrame {
    Q_OBJECT
public:
    TVoiceFrame2(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                 QWidget* parent = nullptr);

    // A click on a button with this caption.
    void letterClicked(const QString& caption);

protected:
    void replay() override;

private:
    void playLetter(const QString& letter);

    QRadioButton* m_realVoice; // sRadioButton1 "真人女声"
    QRadioButton* m_tts;       // sRadioButton2 "TTS 发音" (not offered)
};

// "字母拼合": the 48 phonetic-symbol buttons in their groups, the large display of the
// current symbol, its explanation and its sample words, which play on slot 3.
class TVoiceFrame3 : public PracticeFrame {
    Q_OBJECT
public:
    TVoiceFrame3(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                 QWidget* parent = nullptr);

    void closeDown() override;
    void symbolClicked(const QString& caption);

protected:
    void replay() override;

private:
    void playSample(int row);

    QLabel* m_display;                  // sPanel1
    QTextBrowser* m_explain;            // RichView1
    QTableWidget* m_samples;            // sListView1
    QVector<QByteArray> m_sampleSounds; // the lines' recordings, in list order
};

} // namespace pronunciation
