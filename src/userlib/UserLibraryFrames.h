/*
 * Turns the shared user library frame into two modules, one for words and one for sentences, which
 * differ only in the kind handed to the base class and in their name and code.
 */
#pragma once
#include "userlib/UserLibraryFrame.h"

// Module 14 "UserWordFrame": the learner's own words (用户词库).
class TUserWordFrame : public UserLibraryFrame {
    Q_OBJECT
public:
    static constexpr int kCode = 14;
    TUserWordFrame(AppContext& ctx, ModuleHost& host, QWidget* parent = nullptr)
        : UserLibraryFrame(CatalogueKind::Word, ctx, host, parent) {
        // Called here, the virtual moduleName() already resolves to this class; from the base
        // constructor it would not.
        setObjectName(moduleName());
    }
    QString moduleName() const override { return QStringLiteral("UserWordFrame"); }
    int moduleCode() const override { return kCode; }
};

// Module 15 "UserSentenceFrame": the learner's own sentences (用户句子).
class TUserSentenceFrame : public UserLibraryFrame {
    Q_OBJECT
public:
    static constexpr int kCode = 15;
    TUserSentenceFrame(AppContext& ctx, ModuleHost& host, QWidget* parent = nullptr)
        : UserLibraryFrame(CatalogueKind::Sentence, ctx, host, parent) {
        setObjectName(moduleName());
    }
    QString moduleName() const override { return QStringLiteral("UserSentenceFrame"); }
    int moduleCode() const override { return kCode; }
};
