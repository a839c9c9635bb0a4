import { useQuery } from '@tanstack/react-query';
import { LayoutPanelLeft, Sparkles } from 'lucide-react';
import { useId, useState } from 'react';

import { bedsQuery, cropsQuery, plantingsQuery } from '../../lib/queries/garden';
import type { Bed, Crop, Planting } from '../../lib/shapes';
import { Button } from '../../widgets/Button';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { Select } from '../../widgets/fields';
import { PageTitle } from '../../widgets/PageTitle';
import { YearStepper } from '../../widgets/YearStepper';
import { currentYear } from './currentYear';
import type { Grouping } from './ganttGeometry';
import { SuccessionGantt } from './SuccessionGantt';
import { SuccessionPlantingDialog } from './SuccessionPlantingDialog';
import { SuccessionTemplateDialog } from './SuccessionTemplateDialog';

const noCrops: Crop[] = [];
const noBeds: Bed[] = [];

export function SuccessionPlannerPage() {
  const [year, setYear] = useState(currentYear);
  const [grouping, setGrouping] = useState<Grouping>('bed');
  const [templateOpen, setTemplateOpen] = useState(false);
  const [plantingOpen, setPlantingOpen] = useState(false);
  const [editing, setEditing] = useState<Planting | null>(null);

  const plantings = useQuery(plantingsQuery(year));
  const crops = useQuery(cropsQuery).data ?? noCrops;
  const beds = useQuery(bedsQuery).data ?? noBeds;
  const count = plantings.data?.length ?? 0;
  const chartTitleId = useId();

  return (
    <div className="mx-auto flex max-w-[1600px] flex-col gap-4 p-8">
      <PageTitle icon={LayoutPanelLeft} title="Crop Succession Planner">
        <div className="ml-auto flex items-center gap-3">
          {/* The caption alone names the drop-down: the label's own text adds the chosen option. */}
          <label className="flex items-center gap-2 text-sm text-muted-foreground">
            Group by
            <Select aria-label="Group by" className="h-8 w-28" value={grouping} onChange={(e) => setGrouping(e.target.value as Grouping)}>
              <option value="bed">Bed</option>
              <option value="crop">Crop</option>
            </Select>
          </label>
          <YearStepper year={year} onChange={setYear} testId="succession-year" />
          <Button size="sm" disabled={crops.length === 0} onClick={() => setTemplateOpen(true)}>
            <Sparkles className="size-4" />
            Apply template
          </Button>
        </div>
      </PageTitle>

      <Card>
        <CardHeader>
          <CardTitle id={chartTitleId}>Gantt view</CardTitle>
          <CardDescription>
            {
              'Each bar: seed-start → planting → harvest window. Click a bar to edit the planting. Drag a bar horizontally to shift all its dates by whole weeks.'
            }
          </CardDescription>
        </CardHeader>
        <CardContent>
          {plantings.isLoading ? (
            <p className="text-sm text-muted-foreground">Loading…</p>
          ) : (
            // A year without bars has nothing in the chart to focus, so the keyboard reaches its
            // sideways scroll through the chart itself.
            <div
              className="overflow-x-auto rounded-md border"
              role={count === 0 ? 'region' : undefined}
              aria-labelledby={count === 0 ? chartTitleId : undefined}
              tabIndex={count === 0 ? 0 : undefined}
            >
              <SuccessionGantt
                year={year}
                plantings={plantings.data ?? []}
                grouping={grouping}
                onOpen={(p) => {
                  setEditing(p);
                  setPlantingOpen(true);
                }}
              />
            </div>
          )}
        </CardContent>
      </Card>
      <p className="text-xs text-muted-foreground" data-testid="planting-count">
        {`${count} planting${count === 1 ? '' : 's'} scheduled in ${year}. Shifts update the Planting & Harvest Schedule immediately.`}
      </p>

      <SuccessionTemplateDialog open={templateOpen} onClose={() => setTemplateOpen(false)} year={year} crops={crops} beds={beds} />
      <SuccessionPlantingDialog
        open={plantingOpen}
        onClose={() => setPlantingOpen(false)}
        planting={editing}
        year={year}
        crops={crops}
        beds={beds}
      />
    </div>
  );
}
