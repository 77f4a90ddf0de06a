#pragma once
#include "userlib/UserLibraryFrame.h"

// Module 14 "UserWordFrame": the learner's own words (用户词库).
class TUserWordFrame : public UserLibraryFrame {
    Q_OBJECT
public:
    TUserWordFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                   QWidget* parent = nullptr)
        : UserLibraryFrame(module, CatalogueKind::Word, ctx, host, parent) {}
};

// Module 15 "UserSentenceFrame": the learner's own sentences (用户句子).
class TUserSentenceFrame : public UserLibraryFrame {
    Q_OBJECT
public:
    TUserSentenceFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                       QWidget* parent = nullptr)
        : UserLibraryFrame(module, CatalogueKind::Sentence, ctx, host, parent) {}
};
