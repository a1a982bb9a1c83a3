# PAD: this branch only, in place of levels made on another branch.
FAR_LEVELS = [{"zone": "Lvl_Cmplt_Reached", "centre": (-11.0, 0, 24.0), "size": (4.4, 8.0),
                  "trigger": (2.0, 2.0, 2.0), "points_at": "Truck", "seconds": 45, "text": "pad"}] * 3
