/*
 * Declares one route-adding function per service area. Each registers its paths on the server it
 * is given, and main() calls every one of them on a single server before it starts listening.
 */
#pragma once

class ServiceServer;

// One function per service area adds its routes; main() calls each of them.
void addIpCheckRoutes(ServiceServer &server);
void addJusoRoutes(ServiceServer &server);
void addTestRoutes(ServiceServer &server);
void addUpdateRoutes(ServiceServer &server);
void addDocRoutes(ServiceServer &server);
void addStartPageRoutes(ServiceServer &server);
void addPartnerPageRoutes(ServiceServer &server);
void addInspectionRoutes(ServiceServer &server);
void addShopPhotoRoutes(ServiceServer &server);
void addRelayRoutes(ServiceServer &server);
void addCarSpecRoutes(ServiceServer &server);
void addListingRoutes(ServiceServer &server);
void addCarDataRoutes(ServiceServer &server);
void addCashbillRoutes(ServiceServer &server);
void addCarCheckRelayRoutes(ServiceServer &server);
void addCarCheckFetchRoutes(ServiceServer &server);
void addLedgerRoutes(ServiceServer &server);
