#pragma once
// The languages the device can report, and how a POSIX locale ("fr_FR.UTF-8") names one.
#include <string_view>

#include "engine/assets/EnumNames.h"

namespace engine {

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};

// "language[_TERRITORY][.codeset][@modifier]" (or with '-'), case-insensitive. Chinese is told
// apart by territory or script (zh_CN, zh_SG, zh_Hans: simplified; zh_TW, zh_HK, zh_MO, zh_Hant:
// traditional; plain zh: Chinese). Serbian, Croatian and Bosnian count as Serbo-Croatian. "C",
// "POSIX", empty and unlisted languages give Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

// The locale of messages from the environment: the first set of LC_ALL, LC_MESSAGES, LANG.
SystemLanguage SystemLanguageFromEnvironment();

}  // namespace engine

DF_ENUM_NAMES(
    engine::SystemLanguage, {engine::SystemLanguage::Afrikaans, "Afrikaans"},
    {engine::SystemLanguage::Arabic, "Arabic"}, {engine::SystemLanguage::Basque, "Basque"},
    {engine::SystemLanguage::Belarusian, "Belarusian"}, {engine::SystemLanguage::Bulgarian, "Bulgarian"},
    {engine::SystemLanguage::Catalan, "Catalan"}, {engine::SystemLanguage::Chinese, "Chinese"},
    {engine::SystemLanguage::Czech, "Czech"}, {engine::SystemLanguage::Danish, "Danish"},
    {engine::SystemLanguage::Dutch, "Dutch"}, {engine::SystemLanguage::English, "English"},
    {engine::SystemLanguage::Estonian, "Estonian"}, {engine::SystemLanguage::Faroese, "Faroese"},
    {engine::SystemLanguage::Finnish, "Finnish"}, {engine::SystemLanguage::French, "French"},
    {engine::SystemLanguage::German, "German"}, {engine::SystemLanguage::Greek, "Greek"},
    {engine::SystemLanguage::Hebrew, "Hebrew"}, {engine::SystemLanguage::Hungarian, "Hungarian"},
    {engine::SystemLanguage::Icelandic, "Icelandic"}, {engine::SystemLanguage::Indonesian, "Indonesian"},
    {engine::SystemLanguage::Italian, "Italian"}, {engine::SystemLanguage::Japanese, "Japanese"},
    {engine::SystemLanguage::Korean, "Korean"}, {engine::SystemLanguage::Latvian, "Latvian"},
    {engine::SystemLanguage::Lithuanian, "Lithuanian"}, {engine::SystemLanguage::Norwegian, "Norwegian"},
    {engine::SystemLanguage::Polish, "Polish"}, {engine::SystemLanguage::Portuguese, "Portuguese"},
    {engine::SystemLanguage::Romanian, "Romanian"}, {engine::SystemLanguage::Russian, "Russian"},
    {engine::SystemLanguage::SerboCroatian, "SerboCroatian"}, {engine::SystemLanguage::Slovak, "Slovak"},
    {engine::SystemLanguage::Slovenian, "Slovenian"}, {engine::SystemLanguage::Spanish, "Spanish"},
    {engine::SystemLanguage::Swedish, "Swedish"}, {engine::SystemLanguage::Thai, "Thai"},
    {engine::SystemLanguage::Turkish, "Turkish"}, {engine::SystemLanguage::Ukrainian, "Ukrainian"},
    {engine::SystemLanguage::Vietnamese, "Vietnamese"},
    {engine::SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {engine::SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {engine::SystemLanguage::Unknown, "Unknown"});
