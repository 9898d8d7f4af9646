#include "ui/converters.h"

#include <gtest/gtest.h>

namespace Quinterra {
namespace {

TEST(ConvertersTest, SystemLanguageToISO) {
    using L = engine::SystemLanguage;
    const struct {
        L language;
        const char* iso;
    } cases[] = {
        {L::Spanish, "es_ES"},           {L::English, "en_GB"},       {L::Unknown, "en_GB"},
        {L::Hindi, "en_GB"},             {L::Norwegian, "nn_NO"},     {L::SerboCroatian, "sh_CS"},
        {L::Chinese, "zh_CN"},           {L::ChineseSimplified, "zh_CN"}, {L::ChineseTraditional, "zh_CN"},
        {L::Portuguese, "pt_PT"},        {L::Greek, "el_GR"},         {L::Vietnamese, "vi_VN"},
        {L::Afrikaans, "af_ZA"},         {L::Catalan, "ca_ES"},       {L::Basque, "eu_ES"},
        {static_cast<L>(1000), "en_GB"},
    };
    for (const auto& c : cases) EXPECT_EQ(Converters::FromSystemLanguageToISO(c.language), c.iso) << c.iso;
}

TEST(ConvertersTest, ISOToLanguageCode) {
    EXPECT_EQ(Converters::FromISOToLanguageCode("es_ES"), "es");
    EXPECT_EQ(Converters::FromISOToLanguageCode("en_GB"), "en");
    EXPECT_EQ(Converters::FromISOToLanguageCode("fr"), "fr");
    EXPECT_EQ(Converters::FromISOToLanguageCode("zh_Hant_TW"), "zh");
    EXPECT_EQ(Converters::FromISOToLanguageCode("_x"), "");
    EXPECT_EQ(Converters::FromISOToLanguageCode(""), "");
}

}  // namespace
}  // namespace Quinterra
