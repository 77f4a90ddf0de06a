#pragma once
// A small catalogue in an app folder, written through the store's write side:
//   words: "德语基础词汇" (Words01.dat): unit "德语基础词汇一": "德语基础词汇一第1组" (2 words),
//   "德语基础词汇一第2组" (1 word)
//          "旅游德语" (Travel.dat, file not written): unit "旅游德语一": "旅游德语一第1组"
//          "用户词库" (u_Data.dat): user unit "我的单词": "我的单词第1组", "我的单词第2组"
//   sentences: "德语900句" (Sent01.dat): unit "德语900句-问候与告别": "德语900句-问候与告别(句型)" (1
//   sentence) ok.wav beside the data folder.
#include "store/KeyFile.h"

#include <QString>

StoreKeys AppTestKeys();
bool BuildCatalogueFixture(const QString& home, QString* error);
QByteArray TinyWav(int ms = 50);
