/*
 * Builds a frameless, fixed-size dialog that ends itself. The constructor lays out the labels
 * once, while the product name and version are filled in at each show. Every show also starts a
 * single-shot timer, whose timeout accepts the dialog. Both that path and a dismissal by the user
 * run through done(), which stops the timer and reports Accepted.
 */
#include "app/AboutForm.h"

#include "app/Fonts.h"
#include "core/ShellRules.h"
#include "core/TextRoutines.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

TAboutForm::TAboutForm(int showMs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_showMs(showMs) {
    setObjectName(QStringLiteral("TAboutForm"));
    setWindowTitle(QStringLiteral("关于"));
    setFixedSize(389, 240);
    setAttribute(Qt::WA_StyledBackground);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(24, 22, 24, 16);
    lay->setSpacing(6);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("sLabel1"));
    m_name->setFont(vkfont::german(34, true));
    m_name->setAlignment(Qt::AlignCenter);
    lay->addWidget(m_name);
    auto* ver = new QHBoxLayout;
    ver->addStretch(1);
    auto* l2 = new QLabel(QStringLiteral("版本:"), this);
    l2->setObjectName(QStringLiteral("sLabel2"));
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("sLabel6"));
    ver->addWidget(l2);
    ver->addWidget(m_version);
    ver->addStretch(1);
    lay->addLayout(ver);
    lay->addStretch(1);
    auto* l3 = new QLabel(SpaceOutText(QStringLiteral("特雷蒙特德语工作室")), this);
    l3->setObjectName(QStringLiteral("sLabel3"));
    auto* l4 = new QLabel(QStringLiteral("2015 – 2017"), this);
    l4->setObjectName(QStringLiteral("sLabel4"));
    auto* l5 = new QLabel(QStringLiteral("Trelmont German Studio"), this);
    l5->setObjectName(QStringLiteral("sLabel5"));
    auto* web = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:white\">%1</a>")
                               .arg(QString::fromLatin1(shell::kHomePageUrl)),
                           this);
    web->setObjectName(QStringLiteral("sWebLabel1"));
    // QLabel does not open links by itself unless told to, so the address is passed to the
    // desktop's browser here.
    connect(web, &QLabel::linkActivated, this, [](const QString& u) { QDesktopServices::openUrl(QUrl(u)); });
    // Gives the small labels one font and centres them; m_name is left out and keeps its larger
    // bold font.
    for (QLabel* l : {l2, m_version, l3, l4, l5, web}) {
        l->setFont(vkfont::chinese(14));
        l->setAlignment(Qt::AlignCenter);
    }
    // Must follow the loop, which would centre these two again. Right and left alignment make
    // caption and version meet in the middle of the row.
    l2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_version->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lay->addWidget(l3);
    lay->addWidget(l4);
    lay->addWidget(l5);
    lay->addWidget(web);

    m_closeTimer.setObjectName(QStringLiteral("Timer1"));
    m_closeTimer.setSingleShot(true);
    connect(&m_closeTimer, &QTimer::timeout, this, [this] {
        m_closeTimer.stop();
        accept();
    });
}

void TAboutForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    m_name->setText(SpaceOutText(QString::fromLatin1(shell::kProductName)));
    m_version->setText(QString::fromLatin1(shell::kVersionText));
    // A negative duration counts as 0, which closes the dialog on the next turn of the event loop.
    // Starting a timer that still runs restarts it, so each show gets its full time.
    m_closeTimer.start(qMax(0, m_showMs));
}

// The result code is ignored: Escape arrives here through reject() and still yields Accepted.
// Stopping the timer keeps a timeout left from this show from closing a later one.
void TAboutForm::done(int) {
    m_closeTimer.stop();
    QDialog::done(QDialog::Accepted);
}
