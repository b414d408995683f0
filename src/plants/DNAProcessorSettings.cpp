// Reads the tuning values of the crossing processors ("Gameplay.DNAProcessor").
#include "app/Settings.h"
#include "plants/DNAProcessor.h"

// The fallbacks repeat the initial values in CDNAProcessorSettings (25, 5 and 1.0); change both
// places together, or a missing key will give another value than the struct's own.
void LoadDNAProcessorSettings()
{
    const char* section = "Gameplay.DNAProcessor";
    g_DNAProcessorSettings.cluster_mix_percent = g_Settings.GetInt(section, "cluster_mix_percent", 25);
    g_DNAProcessorSettings.ideal_stars_num = g_Settings.GetInt(section, "ideal_stars_num", 5);
    g_DNAProcessorSettings.last_star_fill = g_Settings.GetFloat(section, "last_star_fill", 1.0f);
}
