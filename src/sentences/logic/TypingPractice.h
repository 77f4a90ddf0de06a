#pragma once
#include <QString>

namespace sentences {

// The rows input practice walks: TextTemp with its current row.
class PracticeRun {
public:
    virtual ~PracticeRun() = default;
    virtual int count() const = 0;
    virtual QString currentSentence() const = 0; // JuZi of the current row
    virtual void removeCurrent() = 0;            // the next row becomes current
    virtual void moveCurrentToEnd() = 0;         // with every column; then the first row is current
};

// Input practice as a state machine without timers: enter() judges a typed
// sentence and says how long to wait; the owner arms TXie_Timer with that wait
// and calls tick() when it fires (tests call it at once). A right sentence is
// then removed, a wrong one goes to the end of the run. Judged while fewer than
// two rows are left, the run is finished instead and nothing is pending.
class TypingPractice {
public:
    static constexpr int RightWaitMs = 1500;
    static constexpr int WrongWaitMs = 3500;

    enum class Verdict { Ignored, Right, Wrong };
    struct Judgement {
        Verdict verdict = Verdict::Ignored;
        bool finished = false; // the end box is due ("完成:" shows N)
        int waitMs = 0;        // TXie_Timer interval; 0 when nothing is pending
        QString prompt;        // "ok.wav" / "no.wav"; empty when ignored
    };

    explicit TypingPractice(PracticeRun& run) : m_run(run) {}

    // A new run of n sentences (or a restart): nothing pending, nothing judged.
    void begin(int n);
    // Enter: a blank input is ignored; otherwise the input, outer blanks trimmed,
    // must be the sentence exactly (case, punctuation, inner blanks, umlauts and ß
    // count). A second Enter while a step is pending judges again and replaces it.
    Judgement enter(const QString& input);
    // TXie_Timer fired: the pending step; false when there was none.
    bool tick();
    // A mode change, a new run or leaving the page drops the pending step.
    void cancel() { m_pending = Pending::None; }

    bool pending() const { return m_pending != Pending::None; }
    bool lastRight() const { return m_lastRight; }
    int total() const { return m_total; }
    int done() const;                         // N - rows left
    QString doneText(bool all = false) const; // "完成:" + n
    QString totalText() const;                // "总共:" + N

private:
    enum class Pending { None, Remove, MoveToEnd };
    PracticeRun& m_run;
    Pending m_pending = Pending::None;
    int m_total = 0;
    bool m_lastRight = false;
};

} // namespace sentences
