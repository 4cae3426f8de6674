#include "spi_colour.h"

#include <lcms2.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>

/* A profile seen and its transform to sRGB. */
struct SpiColourTransform {
    uint8_t* icc;
    size_t size;
    SpiPixelLayout layout;
    cmsHTRANSFORM transform; /* NULL: the profile needs none, or lcms2 refused it */
};

/* A book's pages share a profile or two; the first few profiles seen keep
   their transforms, any after them get one made for each picture. */
enum { KEPT_TRANSFORMS = 16 };

static struct {
    pthread_mutex_t lock;
    struct SpiColourTransform kept[KEPT_TRANSFORMS];
    unsigned count;
} cache = {PTHREAD_MUTEX_INITIALIZER, {{0}}, 0};

/* lcms2 would print why it refused a profile; the page shows regardless. */
static void ignore_lcms_error(cmsContext context, cmsUInt32Number code, const char* text) {
    (void)context;
    (void)code;
    (void)text;
}

/* Whether the profile says it is sRGB: pictures in sRGB need nothing. */
static int is_srgb(cmsHPROFILE profile) {
    char description[64] = {0};
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", description, sizeof description);
    return strncmp(description, "sRGB", 4) == 0;
}

static cmsHTRANSFORM make_transform(const uint8_t* icc, size_t size, SpiPixelLayout layout) {
    cmsSetLogErrorHandler(ignore_lcms_error);
    cmsHPROFILE from = cmsOpenProfileFromMem(icc, (cmsUInt32Number)size);
    if (!from) return NULL;
    cmsHTRANSFORM transform = NULL;
    if (cmsGetColorSpace(from) == cmsSigRgbData && !is_srgb(from)) {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsUInt32Number format = layout == SPI_LAYOUT_BGR ? TYPE_BGR_8 : TYPE_BGRA_8;
        /* Without lcms2's one-pixel cache a transform may be used by
           several threads at once. */
        if (srgb) transform = cmsCreateTransform(from, format, srgb, format, INTENT_PERCEPTUAL,
                                                 cmsFLAGS_NOCACHE | (layout == SPI_LAYOUT_BGRA ? cmsFLAGS_COPY_ALPHA : 0));
        cmsCloseProfile(srgb);
    }
    cmsCloseProfile(from);
    return transform;
}

/* The kept transform of this profile, made and kept now if there is room;
   *made is set when the cache was full and the caller owns a new one.
   Kept transforms are never replaced, so they may be used unlocked. */
static cmsHTRANSFORM transform_for(const uint8_t* icc, size_t size, SpiPixelLayout layout, int* made) {
    *made = 0;
    pthread_mutex_lock(&cache.lock);
    for (unsigned i = 0; i < cache.count; ++i) {
        const struct SpiColourTransform* t = &cache.kept[i];
        if (t->size == size && t->layout == layout && memcmp(t->icc, icc, size) == 0) {
            pthread_mutex_unlock(&cache.lock);
            return t->transform;
        }
    }
    cmsHTRANSFORM transform = make_transform(icc, size, layout);
    uint8_t* copy = cache.count < KEPT_TRANSFORMS ? (uint8_t*)malloc(size) : NULL;
    if (copy) {
        struct SpiColourTransform* slot = &cache.kept[cache.count++];
        memcpy(copy, icc, size);
        slot->icc = copy;
        slot->size = size;
        slot->layout = layout;
        slot->transform = transform;
    } else {
        *made = transform != NULL;
    }
    pthread_mutex_unlock(&cache.lock);
    return transform;
}

void spi_colour_release(void) {
    pthread_mutex_lock(&cache.lock);
    for (unsigned i = 0; i < cache.count; ++i) {
        if (cache.kept[i].transform) cmsDeleteTransform(cache.kept[i].transform);
        free((void*)cache.kept[i].icc);
    }
    cache.count = 0;
    pthread_mutex_unlock(&cache.lock);
}

int spi_colour_to_srgb(const uint8_t* icc, size_t size, SpiPixelLayout layout, uint8_t* pixels, uint32_t width,
                       uint32_t rows, size_t stride) {
    if (!icc || size < 128) return 0;
    int made = 0;
    cmsHTRANSFORM transform = transform_for(icc, size, layout, &made);
    if (!transform) return 0;
    cmsDoTransformLineStride(transform, pixels, pixels, width, rows, (cmsUInt32Number)stride, (cmsUInt32Number)stride,
                             0, 0);
    if (made) cmsDeleteTransform(transform);
    return 1;
}

uint8_t* spi_gamma_profile(uint32_t gamma, const uint32_t* chromaticities, size_t* icc_size) {
    static const uint32_t srgb[8] = {31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000};
    const uint32_t* c = chromaticities ? chromaticities : srgb;
    *icc_size = 0;
    if (gamma == 0) return NULL;
    cmsSetLogErrorHandler(ignore_lcms_error);
    const cmsCIExyY white = {c[0] / 100000.0, c[1] / 100000.0, 1.0};
    const cmsCIExyYTRIPLE primaries = {{c[2] / 100000.0, c[3] / 100000.0, 1.0},
                                       {c[4] / 100000.0, c[5] / 100000.0, 1.0},
                                       {c[6] / 100000.0, c[7] / 100000.0, 1.0}};
    /* Samples are the light to the power of the file's gamma. */
    cmsToneCurve* curve = cmsBuildGamma(NULL, 100000.0 / gamma);
    if (!curve) return NULL;
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    if (!profile) return NULL;
    cmsMLU* description = cmsMLUalloc(NULL, 1);
    if (description) {
        cmsMLUsetASCII(description, "en", "US", "PNG gAMA");
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
        cmsMLUfree(description);
    }
    cmsUInt32Number size = 0;
    uint8_t* icc = NULL;
    if (cmsSaveProfileToMem(profile, NULL, &size) && size > 0 && (icc = (uint8_t*)malloc(size)) != NULL &&
        !cmsSaveProfileToMem(profile, icc, &size)) {
        free(icc);
        icc = NULL;
    }
    cmsCloseProfile(profile);
    if (icc) *icc_size = size;
    return icc;
}
