/*
 * Turns the engine's language value into a culture code through a fixed switch, and cuts a culture
 * code down to its language part. The localization manager chains the two, so the letters before
 * "_" decide which column of the texts table is looked for.
 */
#include "core/language_codes.h"

namespace Quinterra {

std::string SystemLanguageToISO(engine::SystemLanguage l) {
    using L = engine::SystemLanguage;
    switch (l) {
        case L::Afrikaans: return "af_ZA";
        case L::Arabic: return "ar_SA";
        case L::Basque: return "eu_ES";
        case L::Belarusian: return "be_BY";
        case L::Bulgarian: return "bg_BG";
        case L::Catalan: return "ca_ES";
        // The Chinese variants share one code, so Traditional can't be told from Simplified after
        // this point.
        case L::Chinese:
        case L::ChineseSimplified:
        case L::ChineseTraditional: return "zh_CN";
        case L::Czech: return "cs_CZ";
        case L::Danish: return "da_DK";
        case L::Dutch: return "nl_NL";
        case L::Estonian: return "et_EE";
        case L::Faroese: return "fo_FO";
        case L::Finnish: return "fi_FI";
        case L::French: return "fr_FR";
        case L::German: return "de_DE";
        case L::Greek: return "el_GR";
        case L::Hebrew: return "he_IL";
        case L::Hungarian: return "hu_HU";
        case L::Icelandic: return "is_IS";
        case L::Indonesian: return "id_ID";
        case L::Italian: return "it_IT";
        case L::Japanese: return "ja_JP";
        case L::Korean: return "ko_KR";
        case L::Latvian: return "lv_LV";
        case L::Lithuanian: return "lt_LT";
        case L::Norwegian: return "nn_NO";
        case L::Polish: return "pl_PL";
        case L::Portuguese: return "pt_PT";
        case L::Romanian: return "ro_RO";
        case L::Russian: return "ru_RU";
        case L::SerboCroatian: return "sh_CS";
        case L::Slovak: return "sk_SK";
        case L::Slovenian: return "sl_SI";
        case L::Spanish: return "es_ES";
        case L::Swedish: return "sv_SE";
        case L::Thai: return "th_TH";
        case L::Turkish: return "tr_TR";
        case L::Ukrainian: return "uk_UA";
        case L::Vietnamese: return "vi_VN";
        // English has no case of its own and lands here with every value not listed.
        default: return "en_GB";
    }
}

// Without a "_" find gives npos and substr takes the whole view; a leading "_" gives "". The
// result is a copy, so it may outlive the view.
std::string ISOToLanguageCode(std::string_view iso) { return std::string(iso.substr(0, iso.find('_'))); }

}  // namespace Quinterra
