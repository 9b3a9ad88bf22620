"""What every mission table is written with: the traded goods and the three kinds of task."""

# Resources traded in missions: the rest of the enumeration (software houses and console
# makers) belongs to other content.
TRADE_GOODS = {
    "Oil", "Rial", "Dollar", "MedicalGood", "Meet", "Seed", "Wheat", "Food", "Fruit", "Cellphone",
    "ElectricalGoods", "Car", "Coffee", "Chocolate", "Cloth", "Toy", "CNG", "Plastic", "Saffron",
    "Caviar", "Dung", "Pistachio", "Rug", "Chipset", "Popularity", "AgriculturalMachinery", "Won",
    "Contract",
}

TECH = ["Cellphone", "ElectricalGoods", "Chipset"]


def import_task(title, resource, count, extra_av, extra_time):
    return {"TaskTitle": title, "TaskResource": resource, "_TaskType": "TT_ResourceCount",
            "IsImportTask": True, "ResourceCount": count, "AV_Calc_Resources": [],
            "NeededAV": 0, "ExtraAV": extra_av, "ExtraTime": extra_time}


def export_task(title, resource, count, extra_av, extra_time):
    return {"TaskTitle": title, "TaskResource": resource, "_TaskType": "TT_ResourceCount",
            "IsImportTask": False, "ResourceCount": count, "AV_Calc_Resources": [],
            "NeededAV": 0, "ExtraAV": extra_av, "ExtraTime": extra_time}


def value_task(title, resources, needed, extra_av, extra_time):
    # TaskResource is not read for a value task; the first valued resource names it.
    return {"TaskTitle": title, "TaskResource": resources[0], "_TaskType": "TT_AV",
            "IsImportTask": True, "ResourceCount": 0, "AV_Calc_Resources": list(resources),
            "NeededAV": needed, "ExtraAV": extra_av, "ExtraTime": extra_time}
