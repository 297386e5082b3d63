#pragma once

#include <QStringList>

// The parameters of SP_JH_JesiNew in call order, as the intake binds them (the result goes to @NewGoodNo).
inline const QStringList kJesiNew = {"BaseNo",        "GovNo",
                                     "ShopNo",        "OldCarNo",
                                     "ShowEmpNo",     "ShowEmpName",
                                     "DemoNo",        "CarKind",
                                     "JesiModelCode", "JesiModelName",
                                     "CarCode",       "CarName",
                                     "ModelCode",     "ModelName",
                                     "GradeCode",     "GradeName",
                                     "YYMM",          "Color",
                                     "FrameNo",       "CheckStartDay",
                                     "CheckEndDay",   "FirstDay",
                                     "SaleGbn",       "SaleCustomerNo",
                                     "SaleName",      "SaleCustomerGbn",
                                     "SaleJumin",     "SaleTel",
                                     "SaleZip",       "SaleZipAddr",
                                     "SaleAddr",      "ShowAmt",
                                     "ExpAmt",        "CarType",
                                     "EnginType",     "Gas",
                                     "AutoGbn",       "Km",
                                     "Numcc",         "BackTax",
                                     "PenalTax",      "Debit",
                                     "DemoYN",        "Credit",
                                     "InsureCompany", "InsureEndDay",
                                     "CarOption",     "CarDetailOption",
                                     "SagoMemo",      "JesiBigo",
                                     "CarCheckNo",    "CarCheckDay",
                                     "Gbn",           "SaleLawCode"};
