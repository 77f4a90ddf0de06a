#pragma once
#include "sentences/ListenFrameBase.h"

class QLabel;
class QToolButton;

namespace lesson {
class RecordingBar;
}

// "语音复读" (code 8): a lesson of words or texts record by record, each voiced once
// when reached or on "发 音", with a recording bar to imitate and listen back.
class TVoiceRepeatFrame : public sentences::ListenFrameBase {
    Q_OBJECT
public:
    TVoiceRepeatFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                      QWidget* parent = nullptr);
    ~TVoiceRepeatFrame() override;

    void startModule() override;
    void closeDown() override;
    void onSkinChanged(int scheme) override;

signals:
    // Every voicing: the German text of the record voiced.
    void voiced(const QString& german);

protected:
    void afterRebuild() override;
    void contentKindChosen(bool words) override;

private:
    void speak();
    void moveBy(int step);
    void rowChanged();

    QToolButton* m_speakButton; // sSpeedButton11 "发 音"
    QToolButton* m_priorButton; // sSpeedButton3 "上一个"
    QToolButton* m_nextButton;  // sSpeedButton4 "下一个"
    QLabel* m_positionPanel;    // FD_JSPanel
    lesson::RecordingBar* m_recordingBar;
};
