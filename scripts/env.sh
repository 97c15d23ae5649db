# Shared settings of the build and test scripts (sourced, not run).
WV_CACHE=${WV_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wardvue-deps}
WINE64=/usr/lib/wine/wine64
WINESERVER64=/usr/lib/wine/wineserver64
export WV_CACHE
