import { useQueries } from '@tanstack/react-query';
import { ListChecks } from 'lucide-react';
import { useState } from 'react';

import { seasonalTasksQuery } from '../../lib/queries/planning';
import { PageTitle } from '../../widgets/PageTitle';
import { YearStepper } from '../../widgets/YearStepper';
import { currentYear } from './currentYear';
import { SeasonCard } from './SeasonCard';
import { seasonCards } from './seasonCards';

export function SeasonalPage() {
  const [year, setYear] = useState(currentYear);
  const seasons = useQueries({ queries: seasonCards.map((c) => seasonalTasksQuery(year, c.season)) });

  return (
    <div className="mx-auto flex max-w-7xl flex-col gap-4 p-8">
      <PageTitle icon={ListChecks} title="Seasonal To-Do List">
        <div className="ml-auto">
          <YearStepper year={year} onChange={setYear} testId="seasonal-year" />
        </div>
      </PageTitle>
      <div className="grid gap-4 md:grid-cols-2 2xl:grid-cols-4">
        {seasonCards.map((card, i) => (
          <SeasonCard
            key={card.season}
            {...card}
            year={year}
            tasks={seasons[i].data ?? []}
            loading={seasons[i].isLoading}
          />
        ))}
      </div>
    </div>
  );
}
