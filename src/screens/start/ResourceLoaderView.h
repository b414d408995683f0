// The loading screen's loader with a picture: the resource loader that draws
// the "loading" caption and a progress bar (the full bar growing over the
// empty one from the bottom up) in every frame it renders. Its sprites
// belong to their own resource group (RES_GROUP_LOADER), which it frees when it is deleted. Owned by
// the loading screen.
#pragma once

#include "app/GameConstants.h"
#include "screens/start/ResourceLoader.h"

class hgeSprite;

class CResourceLoaderView : public CResourceLoader {
public:
    static constexpr int kGroup = RES_GROUP_LOADER;

    explicit CResourceLoaderView(hgeResourceManager* resources);
    ~CResourceLoaderView() override;

    void Render() override;
    void SetProgress(int percent) override { m_fProgress = float(percent) / 100.0f; }

    float GetProgress() const { return m_fProgress; }
    // How many rows of the full bar are hidden at the present progress.
    int HiddenRows() const;

private:
    float m_fProgress = 0.0f;
    hgeSprite* m_pLoading = nullptr;
    hgeSprite* m_pEmpty = nullptr;
    hgeSprite* m_pFull = nullptr;
    float m_fFullX = 0, m_fFullY = 0, m_fFullW = 0, m_fFullH = 0; // as at creation
};
