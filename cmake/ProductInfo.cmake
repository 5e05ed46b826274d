# The plug-in's identity is written once here and in the VERSION file; the format
# targets and the code (through the generated ProductInfo.h) both read it.
set(VARNOTH_PRODUCT_NAME "Varnoth")
set(VARNOTH_PRODUCT_WORD "varnoth")
set(VARNOTH_COMPANY "Corvanta")
set(VARNOTH_MANUFACTURER "Corvanta Audio")
set(VARNOTH_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/plugin/ProductInfo.h.in ${VARNOTH_GENERATED_DIR}/ProductInfo.h @ONLY)
